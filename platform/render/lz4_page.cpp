#include "platform/render/lz4_page.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <lz4.h>
#endif

namespace gloop {

Image decodeLz4Page(std::span<const std::uint8_t> bytes, const std::string& name) {
#if defined(__EMSCRIPTEN__)
  (void)bytes;
  throw std::runtime_error(name + ": LZ4 atlas pages are for the desktop; the page needs PNG pages");
#else
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
  };
  if (bytes.size() < 12 || bytes[0] != 'G' || bytes[1] != 'L' || bytes[2] != 'Z' || bytes[3] != '4')
    throw std::runtime_error(name + ": not an LZ4 atlas page");
  const std::uint32_t w = u32(4), h = u32(8);
  // Pages are at most a few thousand pixels a side; anything larger is damage.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) throw std::runtime_error(name + ": bad page size");
  const std::size_t packed = bytes.size() - 12, unpacked = static_cast<std::size_t>(w) * h * 4;
  // LZ4 counts in int, and a block never shrinks data by more than about 255 to 1:
  // a short file claiming a huge page is damage, not a gigabyte to allocate.
  if (packed > INT_MAX || unpacked > INT_MAX) throw std::runtime_error(name + ": bad page size");
  if (unpacked / 256 > packed) throw std::runtime_error(name + ": damaged LZ4 data (too short for its size)");
  Image img;
  img.w = static_cast<int>(w);
  img.h = static_cast<int>(h);
  img.rgba.resize(unpacked);
  const int n = LZ4_decompress_safe(reinterpret_cast<const char*>(bytes.data() + 12),
                                    reinterpret_cast<char*>(img.rgba.data()), static_cast<int>(packed),
                                    static_cast<int>(unpacked));
  if (n != static_cast<int>(unpacked)) throw std::runtime_error(name + ": damaged LZ4 data");
  return img;
#endif
}

Image loadLz4Page(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the atlas page " + path);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decodeLz4Page(bytes, path);
}

}  // namespace gloop
