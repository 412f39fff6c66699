#include "platform/whole_file.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace gloop {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // A folder or a pipe has no size; /proc's files say 0 and hold text all the same:
  // those are read on in chunks.
  std::error_code noSize;
  const std::uintmax_t size = std::filesystem::file_size(path, noSize);
  std::string text;
  if (!noSize && size > 0) {
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size))
      throw std::runtime_error(path.string() + ": cannot be read to its end");
    if (in.peek() == std::ifstream::traits_type::eof()) return text;
  }
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw std::runtime_error(path.string() + ": cannot be read to its end");
  return text;
}

}  // namespace gloop
