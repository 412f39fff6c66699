// atlas.json: pages and the rectangles of the images on them.
#include <cstdlib>
#include <stdexcept>

#include "fuzz/targets/fuzz_entry.h"
#include "platform/render/atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    gloop::Atlas atlas = gloop::Atlas::parse(gloop::fuzz::text(data, size), "atlas.json");
    for (const auto& p : atlas.pages())
      if (p.w <= 0 || p.h <= 0) std::abort();
    atlas.forEachImage([&](const std::string&, const gloop::AtlasImage& img) {
      bool inside = img.page >= 0 && static_cast<std::size_t>(img.page) < atlas.pages().size() &&
                    img.u0 >= 0 && img.v0 >= 0 && img.u1 <= 1 && img.v1 <= 1 && img.u0 < img.u1 &&
                    img.v0 < img.v1;
      if (!inside) std::abort();
    });
  } catch (const std::runtime_error&) {
  }
  return 0;
}
