// Scenario files: the whole text is checked before anything runs.
#include "tools/scenario/scenario.h"

#include <sstream>

#include "fuzz/targets/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in{std::string(gloop::fuzz::text(data, size))};
  try {
    gloop::parseScenario(in);
  } catch (const gloop::ScenarioError&) {
  }
  return 0;
}
