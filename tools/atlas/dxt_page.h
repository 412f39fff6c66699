#pragma once
// An atlas page as a GPU-compressed texture (S3TC DXT5, for WebGL's
// WEBGL_compressed_texture_s3tc): premultiplied colour, 4x4 blocks of 16 bytes.
//   "GDX5", width and height (32-bit little-endian), then the blocks, rows of
//   blocks top to bottom. A quarter of RGBA's texture memory.
#include <filesystem>

#include "tools/atlas/rgba_image.h"

namespace gloop::atlas {

// Premultiplies a copy of `image` and writes it; sides must be multiples of 4.
// Throws std::runtime_error naming the file.
void writeDxt5Page(const std::filesystem::path& path, const RgbaImage& image);

}  // namespace gloop::atlas
