// Atlas pages: PNG files decoded to premultiplied RGBA.
#include <cstdlib>
#include <stdexcept>

#include "fuzz/targets/fuzz_entry.h"
#include "platform/render/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    gloop::Image img = gloop::decodePremultipliedPng(gloop::fuzz::bytes(data, size), "atlas.png");
    if (img.w <= 0 || img.h <= 0 ||
        img.rgba.size() != static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 4)
      std::abort();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
