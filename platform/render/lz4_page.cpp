#include "platform/render/lz4_page.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <lz4.h>
#endif

namespace gloop {

Image loadLz4Page(const std::string& path) {
#if defined(__EMSCRIPTEN__)
  throw std::runtime_error(path + ": LZ4 atlas pages are for the desktop; the page needs PNG pages");
#else
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the atlas page " + path);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  if (bytes.size() < 12 || std::string(bytes.data(), 4) != "GLZ4")
    throw std::runtime_error(path + ": not an LZ4 atlas page");
  const std::uint32_t w = u32(4), h = u32(8);
  // Pages are at most a few thousand pixels a side; anything larger is damage.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) throw std::runtime_error(path + ": bad page size");
  Image img;
  img.w = static_cast<int>(w);
  img.h = static_cast<int>(h);
  img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  const int n = LZ4_decompress_safe(bytes.data() + 12, reinterpret_cast<char*>(img.rgba.data()),
                                    static_cast<int>(bytes.size() - 12), static_cast<int>(img.rgba.size()));
  if (n != static_cast<int>(img.rgba.size())) throw std::runtime_error(path + ": damaged LZ4 data");
  return img;
#endif
}

}  // namespace gloop
