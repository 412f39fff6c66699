#include "platform/store/file_medium.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace gloop {
namespace {

// Past this a file cannot be ours; what is read is enough to tell.
constexpr size_t kMaxRead = 1 << 20;

std::string errorText(int err) { return std::strerror(err); }

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Makes the folder and its parents, private to the user as XDG asks.
bool makeFolders(const std::string& folder, std::string& error) {
  struct stat st {};
  if (stat(folder.c_str(), &st) == 0) return true;
  std::string parent = folderOf(folder);
  if (parent != folder && !makeFolders(parent, error)) return false;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot make folder " + folder + ": " + errorText(errno);
    return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes a rename or a new name in the folder last through a power loss.
bool syncFolder(const std::string& folder, std::string& error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open folder " + folder + ": " + errorText(errno);
    return false;
  }
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  // Some file systems cannot sync a folder at all; the rename stands there as it is.
  if (rc != 0 && err != EINVAL && err != EROFS) {
    error = "cannot sync folder " + folder + ": " + errorText(err);
    return false;
  }
  return true;
}

// Writes `text` to a new file that must not exist yet.
bool writeNew(const std::string& path, const std::string& text, int& err) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    err = errno;
    return false;
  }
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) ::unlink(path.c_str());  // ours: made just now with O_EXCL
  return ok;
}

}  // namespace

std::optional<std::string> FileMedium::userDataPath(const std::string& file) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/gloop/" + file;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/gloop/" + file;
  return std::nullopt;
}

std::optional<std::string> FileMedium::read() {
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;  // nothing saved there yet
    throw std::runtime_error(errorText(errno));
  }
  std::string text;
  char buf[4096];
  while (text.size() <= kMaxRead) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      throw std::runtime_error(errorText(err));
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

bool FileMedium::write(const std::string& text, std::string& error) {
  std::string folder = folderOf(path_);
  if (!makeFolders(folder, error)) return false;

  std::string temp = path_ + ".tmp-XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot make a temp file in " + folder + ": " + errorText(errno);
    return false;
  }
  bool ok = writeAll(fd, text);
  if (ok) ok = ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), path_.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = "cannot write " + temp + ": " + errorText(err);
    return false;
  }
  return syncFolder(folder, error);
}

std::optional<std::string> FileMedium::keepAside(const std::string& text, std::string& error) {
  std::string folder = folderOf(path_);
  for (int n = 1; n <= 1000; ++n) {
    std::string aside = path_ + ".damaged-" + std::to_string(n);
    // A second name for the file keeps its bytes whole and never replaces an
    // earlier kept copy; then the damaged name can go.
    if (::link(path_.c_str(), aside.c_str()) == 0) {
      ::unlink(path_.c_str());
      if (!syncFolder(folder, error)) return std::nullopt;
      return aside;
    }
    if (errno == EEXIST) continue;
    // No hard links here (or the file went): keep a copy of the text instead.
    int err = 0;
    if (writeNew(aside, text, err)) {
      if (!syncFolder(folder, error)) return std::nullopt;
      return aside;
    }
    if (err == EEXIST) continue;
    error = "cannot write " + aside + ": " + errorText(err);
    return std::nullopt;
  }
  error = "too many kept copies beside " + path_;
  return std::nullopt;
}

}  // namespace gloop
