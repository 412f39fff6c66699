// The asset manifest the scene checker reads.
#include <stdexcept>

#include "fuzz/targets/fuzz_entry.h"
#include "platform/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    gloop::AssetCatalog::parse(gloop::fuzz::text(data, size), "manifest.json");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
