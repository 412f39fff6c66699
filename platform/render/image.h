#pragma once
// RGBA8 pixels in memory, rows from the top, and their PNG files.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gloop {

struct Image {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;           // w * h * 4 bytes
  std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA
};

// Decodes a PNG into premultiplied alpha (what the renderer blends with), so
// that filtering never pulls dark fringes out of transparent pixels.
// Throws std::runtime_error naming the file.
Image loadPremultipliedPng(const std::string& path);
// The same from the file's bytes; `name` is only used in error messages.
Image decodePremultipliedPng(std::span<const std::uint8_t> bytes, const std::string& name);
// A PNG whose colour is premultiplied already, taken as it is.
Image loadPngAsIs(const std::string& path);
// Throws std::runtime_error naming the file.
void writePng(const std::string& path, const Image& image);
// The PNG file's bytes (for the page, which has no folder to write to).
std::vector<std::uint8_t> encodePng(const Image& image);
void premultiply(Image& image);

// DIR/NAME.png for a scenario's `shot NAME`. NAME is letters, digits, '_', '-'
// and '.', not starting with '.', so a shot never lands outside DIR; anything
// else throws std::runtime_error naming it.
std::string shotPath(const std::string& dir, std::string_view name);

}  // namespace gloop
