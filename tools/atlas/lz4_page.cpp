#include "tools/atlas/lz4_page.h"

#include <lz4.h>
#include <lz4hc.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace gloop::atlas {

void writeLz4Page(const std::filesystem::path& path, const RgbaImage& image) {
  const std::vector<std::uint8_t> pixels = premultiplied(image).pixels;
  if (pixels.size() > static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE))
    throw std::runtime_error(path.string() + ": the page is too large for one LZ4 block");
  const int raw = static_cast<int>(pixels.size());
  std::vector<char> packed(static_cast<std::size_t>(LZ4_compressBound(raw)));
  const int n = LZ4_compress_HC(reinterpret_cast<const char*>(pixels.data()), packed.data(), raw,
                                static_cast<int>(packed.size()), LZ4HC_CLEVEL_DEFAULT);
  if (n <= 0) throw std::runtime_error(path.string() + ": LZ4 compression failed");
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    out.write(b, 4);
  };
  out.write("GLZ4", 4);
  u32(static_cast<std::uint32_t>(image.width));
  u32(static_cast<std::uint32_t>(image.height));
  out.write(packed.data(), n);
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

}  // namespace gloop::atlas
