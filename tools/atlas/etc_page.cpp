#include "tools/atlas/etc_page.h"

#include <android/ETC1/etc1.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/atlas/page_file.h"

namespace gloop::atlas {

void writeEtc1Page(const std::filesystem::path& path, const RgbaImage& image) {
  if (image.width % 4 != 0 || image.height % 4 != 0 || image.width <= 0 || image.height <= 0)
    throw std::runtime_error(path.string() + ": an ETC1 page's sides must be multiples of 4, not " +
                             std::to_string(image.width) + "x" + std::to_string(image.height));
  const auto w = static_cast<std::size_t>(image.width), h = static_cast<std::size_t>(image.height);
  // Colour rows, then alpha rows as grey: one RGB image twice as high.
  std::vector<etc1_byte> rgb(w * h * 2 * 3);
  for (std::size_t i = 0; i < w * h; ++i) {
    const std::uint8_t* p = image.pixels.data() + i * 4;
    etc1_byte* c = rgb.data() + i * 3;
    etc1_byte* a = rgb.data() + (w * h + i) * 3;
    c[0] = p[0], c[1] = p[1], c[2] = p[2];
    a[0] = a[1] = a[2] = p[3];
  }
  // A clear block that no filtered sample of a visible pixel reaches (nothing
  // visible within a pixel of it) needs no colour: black blocks download smaller.
  auto clearAround = [&](int bx, int by) {
    for (int y = std::max(by - 1, 0); y < std::min(by + 5, image.height); ++y)
      for (int x = std::max(bx - 1, 0); x < std::min(bx + 5, image.width); ++x)
        if (image.at(x, y)[3] != 0) return false;
    return true;
  };
  for (int by = 0; by < image.height; by += 4)
    for (int bx = 0; bx < image.width; bx += 4)
      if (clearAround(bx, by))
        for (int y = by; y < by + 4; ++y)
          std::fill_n(rgb.data() + (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(bx)) * 3, 12,
                      0);
  const auto W = static_cast<etc1_uint32>(w), H = static_cast<etc1_uint32>(h * 2);
  std::vector<etc1_byte> blocks(etc1_get_encoded_data_size(W, H));
  if (etc1_encode_image(rgb.data(), W, H, 3, W * 3, blocks.data()) != 0)
    throw std::runtime_error(path.string() + ": the ETC1 encoder refused the page");
  writePageFile(path, "GET1", image.width, image.height, blocks.data(), blocks.size());
}

}  // namespace gloop::atlas
