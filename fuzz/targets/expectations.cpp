// The scenario checker's expectation lines, checked against the same text as
// if it were the game's output.
#include "tools/scenario_check/expectations.h"

#include <stdexcept>

#include "fuzz/targets/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(gloop::fuzz::text(data, size));
  try {
    gloop::ExpectationSet set = gloop::parseExpectations(text);
    gloop::check(set, text, 0);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
