/*
 * Paints a white premultiplied image in which alpha alone carries the shapes. make clears it, then
 * fills three of its four 32 x 32 cells through put; their places must match the UvRect constants.
 */
#include "platform/render/builtin_art.h"

#include <algorithm>
#include <cmath>

namespace gloop {

namespace {
void put(Image& img, int x, int y, double alpha) {
  auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.w) + x) * 4];
  p[0] = p[1] = p[2] = p[3] = a;  // white, premultiplied
}
}  // namespace

Image BuiltinArt::make() {
  Image img;
  img.w = img.h = kSize;
  img.rgba.assign(static_cast<std::size_t>(kSize) * kSize * 4, 0);
  const int half = kSize / 2;
  // Larger than the texels kWhite spans (1.5 to 2.5), so filtering there meets only white.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) put(img, x, y, 1);
  // Soft dot in the top-right cell.
  for (int y = 0; y < half; ++y)
    for (int x = 0; x < half; ++x) {
      double dx = (x + 0.5 - half / 2.0) / (half / 2.0), dy = (y + 0.5 - half / 2.0) / (half / 2.0);
      double r = std::sqrt(dx * dx + dy * dy);
      // The factor 1.4 exceeds 1 near the centre and put clamps it, giving a solid core out to
      // about r = 0.2.
      put(img, half + x, y, std::pow(std::max(0.0, 1 - r), 1.5) * 1.4);
    }
  // Four-pointed star with a soft glow in the bottom-left cell.
  for (int y = 0; y < half; ++y)
    for (int x = 0; x < half; ++x) {
      double dx = std::abs((x + 0.5 - half / 2.0) / (half / 2.0));
      double dy = std::abs((y + 0.5 - half / 2.0) / (half / 2.0));
      double d = std::pow(std::pow(dx, 0.6) + std::pow(dy, 0.6), 1 / 0.6);  // pointed along the axes
      double glow = 0.35 * std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy));
      put(img, x, half + y, std::max(std::clamp((1.0 - d) * 2.5, 0.0, 1.0), glow));
    }
  return img;
}

}  // namespace gloop
