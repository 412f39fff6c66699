#include "tools/atlas/dxt_page.h"

#include <cstring>
#include <stdexcept>
#include <string>

#define STB_DXT_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_dxt.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "tools/atlas/page_file.h"

namespace gloop::atlas {

void writeDxt5Page(const std::filesystem::path& path, const RgbaImage& image) {
  if (image.width % 4 != 0 || image.height % 4 != 0)
    throw std::runtime_error(path.string() + ": a DXT5 page's sides must be multiples of 4, not " +
                             std::to_string(image.width) + "x" + std::to_string(image.height));
  const RgbaImage pre = premultiplied(image);
  std::vector<unsigned char> blocks;
  blocks.reserve(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  unsigned char in[64], out[16];
  for (int by = 0; by < image.height; by += 4)
    for (int bx = 0; bx < image.width; bx += 4) {
      for (int y = 0; y < 4; ++y) std::memcpy(in + y * 16, pre.at(bx, by + y), 16);
      stb_compress_dxt_block(out, in, 1, STB_DXT_HIGHQUAL);
      blocks.insert(blocks.end(), out, out + 16);
    }
  writePageFile(path, "GDX5", image.width, image.height, blocks.data(), blocks.size());
}

}  // namespace gloop::atlas
