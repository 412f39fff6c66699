#pragma once
// An 8-bit RGBA image in memory, with the few operations the atlas needs.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace gloop::atlas {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
  std::uint8_t* at(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* at(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

// Both throw std::runtime_error naming the file.
RgbaImage readPng(const std::filesystem::path& path);
void writePng(const std::filesystem::path& path, const RgbaImage& image);

// Gives fully transparent pixels the colour of the nearest visible one, so that
// filtering at a shape's edge blends towards its own colour, not black.
void bleedColour(RgbaImage& image);

// The image with its colour multiplied by its alpha, rounded as the game's own
// premultiplying of a PNG is.
RgbaImage premultiplied(RgbaImage image);

// Copies `src` into `dst` with its top-left at (x, y) and repeats its edge
// pixels `border` times outwards, so samples just outside the image see its edge.
void blitExtruded(const RgbaImage& src, RgbaImage& dst, int x, int y, int border);

}  // namespace gloop::atlas
