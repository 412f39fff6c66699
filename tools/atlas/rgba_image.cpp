#include "tools/atlas/rgba_image.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <stdexcept>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace gloop::atlas {

RgbaImage readPng(const std::filesystem::path& path) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  if (!data) throw std::runtime_error(path.string() + ": cannot read PNG: " + stbi_failure_reason());
  RgbaImage image(w, h);
  std::memcpy(image.pixels.data(), data, image.pixels.size());
  stbi_image_free(data);
  return image;
}

void writePng(const std::filesystem::path& path, const RgbaImage& image) {
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.pixels.data(),
                      image.width * 4)) {
    throw std::runtime_error(path.string() + ": cannot write PNG");
  }
}

void bleedColour(RgbaImage& image) {
  // Breadth-first from every visible pixel: each transparent pixel takes the
  // colour of whichever visible pixel reaches it first.
  const int w = image.width, h = image.height;
  std::vector<bool> done(static_cast<std::size_t>(w) * h, false);
  std::deque<std::pair<int, int>> queue;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (image.at(x, y)[3] != 0) {
        done[static_cast<std::size_t>(y) * w + x] = true;
        queue.emplace_back(x, y);
      }
    }
  }
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  while (!queue.empty()) {
    auto [x, y] = queue.front();
    queue.pop_front();
    for (const auto& step : kSteps) {
      const int nx = x + step[0], ny = y + step[1];
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      const std::size_t i = static_cast<std::size_t>(ny) * w + nx;
      if (done[i]) continue;
      done[i] = true;
      std::memcpy(image.at(nx, ny), image.at(x, y), 3);
      queue.emplace_back(nx, ny);
    }
  }
}

void blitExtruded(const RgbaImage& src, RgbaImage& dst, int x, int y, int border) {
  for (int dy = -border; dy < src.height + border; ++dy) {
    const int sy = std::clamp(dy, 0, src.height - 1);
    for (int dx = -border; dx < src.width + border; ++dx) {
      const int sx = std::clamp(dx, 0, src.width - 1);
      std::memcpy(dst.at(x + dx, y + dy), src.at(sx, sy), 4);
    }
  }
}

RgbaImage premultiplied(RgbaImage image) {
  auto& px = image.pixels;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    unsigned a = px[i + 3];
    for (std::size_t c = 0; c < 3; ++c) px[i + c] = static_cast<std::uint8_t>((px[i + c] * a + 127) / 255);
  }
  return image;
}

}  // namespace gloop::atlas
