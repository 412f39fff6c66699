#pragma once
// An atlas page as the desktop loads it fastest: premultiplied RGBA, LZ4-compressed.
//   "GLZ4", width and height (32-bit little-endian), then one LZ4 block of
//   width * height * 4 bytes, rows top to bottom.
// Decompressing is a memory copy's work, where a PNG takes inflating,
// unfiltering and premultiplying. platform/render/lz4_page.cpp reads it.
#include <filesystem>

#include "tools/atlas/rgba_image.h"

namespace gloop::atlas {

// Premultiplies a copy of `image` and writes it; throws std::runtime_error naming the file.
void writeLz4Page(const std::filesystem::path& path, const RgbaImage& image);

}  // namespace gloop::atlas
