#include "tools/atlas/lz4_page.h"

#include <lz4.h>
#include <lz4hc.h>

#include <stdexcept>
#include <string>

#include "tools/atlas/page_file.h"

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
  writePageFile(path, "GLZ4", image.width, image.height, packed.data(), static_cast<std::size_t>(n));
}

}  // namespace gloop::atlas
