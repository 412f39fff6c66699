#pragma once
// Reads an atlas page in the desktop's fast format (tools/atlas/lz4_page.h):
// "GLZ4", width, height (32-bit little-endian), one LZ4 block of premultiplied
// RGBA. Not on the page, which ships PNG for the browser to decode.
#include <cstdint>
#include <span>
#include <string>

#include "platform/render/image.h"

namespace gloop {

// Both throw std::runtime_error naming the file and what is wrong with it.
Image loadLz4Page(const std::string& path);
Image decodeLz4Page(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace gloop
