#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace gloop {

namespace {

// Closes the file on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads up to `n` bytes into `out`, as many as there are; -1 on a read error.
long readSome(int fd, char* out, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::read(fd, out + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return static_cast<long>(got);
}

}  // namespace

// Plain open and read: a file stream's buffer and locale cost the page's start
// more than the reading itself.
std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) return std::nullopt;
  auto fail = [&path]() -> std::runtime_error {
    return std::runtime_error(path.string() + ": cannot be read to its end");
  };
  // A folder or a pipe has no size; /proc's files say 0 and hold text all the same:
  // those are read on in chunks.
  struct stat st {};
  std::string text;
  if (::fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    const auto size = static_cast<std::size_t>(st.st_size);
    text.resize(size);
    long got = readSome(f.fd, text.data(), size);
    if (got != static_cast<long>(size)) throw fail();
    char more;
    long past = readSome(f.fd, &more, 1);
    if (past < 0) throw fail();
    if (past == 0) return text;
    text.push_back(more);
  }
  char chunk[1 << 16];
  for (;;) {
    long got = readSome(f.fd, chunk, sizeof chunk);
    if (got < 0) throw fail();
    text.append(chunk, static_cast<std::size_t>(got));
    if (got < static_cast<long>(sizeof chunk)) return text;
  }
}

}  // namespace gloop
