// The settings file (JSON with comments).
#include "platform/settings.h"

#include <stdexcept>

#include "fuzz/targets/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    gloop::Settings::parse(gloop::fuzz::text(data, size), "settings.json");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
