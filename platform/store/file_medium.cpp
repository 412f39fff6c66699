#include "platform/store/file_medium.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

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

std::string nameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The names in the folder that start with `prefix`, with what follows it.
std::vector<std::string> namesAfter(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
      out.push_back(name.substr(prefix.size()));
  }
  return out;
}

// "damaged-N" copies already kept, by N (names that are not ours are left alone).
std::vector<unsigned long long> keptCopies(const std::string& folder, const std::string& prefix) {
  std::vector<unsigned long long> out;
  for (const std::string& rest : namesAfter(folder, prefix)) {
    if (rest.size() > 18 || rest[0] == '0' ||
        !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    out.push_back(std::stoull(rest));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string describeType(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

}  // namespace

void FileMedium::dropOldCopies(const std::string& folder, const std::string& prefix) {
  std::vector<unsigned long long> kept = keptCopies(folder, prefix);
  for (size_t i = 0; i + kKeptCopies < kept.size(); ++i)
    ::unlink((folder + "/" + prefix + std::to_string(kept[i])).c_str());
}

void FileMedium::removeStaleTemps() {
  // mkostemp's names: "<file>.tmp-" and six characters. A save that was killed
  // before its rename leaves one; nothing else makes such a name, and a live
  // save makes one only while it holds the lock that this is called under.
  const std::string folder = folderOf(path_), prefix = nameOf(path_) + ".tmp-";
  for (const std::string& rest : namesAfter(folder, prefix)) {
    if (rest.size() != 6) continue;
    std::string temp = folder + "/" + prefix + rest;
    struct stat st {};
    if (::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(temp.c_str());
  }
}

std::optional<std::string> FileMedium::userDataPath(const std::string& file) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/gloop/" + file;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/gloop/" + file;
  return std::nullopt;
}

bool FileMedium::lock(std::string& error) {
  if (lockFd_ >= 0) return true;
  if (!makeFolders(folderOf(path_), error)) return false;
  const std::string name = path_ + ".lock";
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    error = "cannot open the lock " + name + ": " + errorText(errno);
    return false;
  }
  // Another game's save holds it for a moment; one that never lets go (a
  // stopped process) costs this save, which is tried again later.
  const auto until = std::chrono::steady_clock::now() + lockWait_;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if ((err != EWOULDBLOCK && err != EINTR) || std::chrono::steady_clock::now() >= until) {
      ::close(fd);
      error = err == EWOULDBLOCK ? "another game holds " + name + " (saving?)"
                                 : "cannot lock " + name + ": " + errorText(err);
      return false;
    }
    ::usleep(2000);
  }
  lockFd_ = fd;
  removeStaleTemps();
  return true;
}

void FileMedium::unlock() {
  if (lockFd_ < 0) return;
  ::close(lockFd_);  // lets go of the flock
  lockFd_ = -1;
}

std::optional<std::string> FileMedium::read() {
  // Without O_NONBLOCK, opening a named pipe waits for a writer that never comes.
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;  // nothing saved there yet
    throw std::runtime_error(errorText(errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = errno;
    bool statted = ::fstat(fd, &st) == 0;
    ::close(fd);
    throw std::runtime_error(statted ? describeType(st.st_mode) + ", not a saved file" : errorText(err));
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
  const std::string prefix = nameOf(path_) + ".damaged-";
  std::vector<unsigned long long> kept = keptCopies(folder, prefix);
  // Numbers only grow, so the newest copy always has the highest one.
  const unsigned long long first = kept.empty() ? 1 : kept.back() + 1;
  for (unsigned long long n = first; n < first + 100; ++n) {
    std::string aside = path_ + ".damaged-" + std::to_string(n);
    // A second name for the file keeps its bytes whole and never replaces an
    // earlier kept copy; then the damaged name can go.
    if (::link(path_.c_str(), aside.c_str()) == 0) {
      ::unlink(path_.c_str());
      dropOldCopies(folder, prefix);
      if (!syncFolder(folder, error)) return std::nullopt;
      return aside;
    }
    if (errno == EEXIST) continue;
    // No hard links here (or the file went): keep a copy of the text instead.
    int err = 0;
    if (writeNew(aside, text, err)) {
      dropOldCopies(folder, prefix);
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
