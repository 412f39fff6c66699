#pragma once
// An atlas page as ETC1 textures (WebGL's WEBGL_compressed_texture_etc1, the
// Android phones'): ETC1 has no alpha, so the page's colour and its alpha (as
// grey) are two planes stacked in one texture twice as high, colour on top; the
// page's shader multiplies them into premultiplied colour. The colour is kept
// straight (the packer has bled it into clear pixels): compressed apart, a
// premultiplied colour and its alpha drift apart and darken every outline.
//   "GET1", width and height of the page (32-bit little-endian), then the
//   blocks of the stacked texture (width x 2*height), 8 bytes per 4x4 block,
//   rows of blocks top to bottom. A quarter of RGBA's texture memory.
#include <filesystem>

#include "tools/atlas/rgba_image.h"

namespace gloop::atlas {

// Writes `image` (straight colour); sides must be multiples of 4.
// Throws std::runtime_error naming the file.
void writeEtc1Page(const std::filesystem::path& path, const RgbaImage& image);

}  // namespace gloop::atlas
