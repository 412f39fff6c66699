// The desktop's atlas pages: "GLZ4", width, height and one LZ4 block.
#include <cstdlib>
#include <stdexcept>

#include "fuzz/targets/fuzz_entry.h"
#include "platform/render/lz4_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    gloop::Image img = gloop::decodeLz4Page(gloop::fuzz::bytes(data, size), "atlas.lz4");
    if (img.w <= 0 || img.h <= 0 ||
        img.rgba.size() != static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 4)
      std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
