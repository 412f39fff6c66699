#include "tools/atlas/page_file.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

namespace gloop::atlas {

void writePageFile(const std::filesystem::path& path, const char (&magic)[5], int width, int height,
                   const void* payload, std::size_t size) {
  std::ofstream file(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    file.write(b, 4);
  };
  file.write(magic, 4);
  u32(static_cast<std::uint32_t>(width));
  u32(static_cast<std::uint32_t>(height));
  file.write(static_cast<const char*>(payload), static_cast<std::streamsize>(size));
  if (!file) throw std::runtime_error(path.string() + ": cannot write");
}

}  // namespace gloop::atlas
