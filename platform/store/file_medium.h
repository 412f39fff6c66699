#pragma once
// The store's text in a file on desktop. Writes are atomic: a temp file in the
// same folder is written and synced, renamed over the old file, and the folder
// is synced, so a crash or power loss leaves the old text or the new, never a
// mix. A damaged file is moved aside to "<file>.damaged-N" (a new, higher N
// each time); only the newest kKeptCopies are kept, so saving never stops.
// Saves and starts take a lock (flock on "<file>.lock") so that two games on
// one file take turns; temp files are only ever made under it, so whatever
// temp file lies there once the lock is had is a killed save's and goes. Anything at the path that is not a
// regular file (a named pipe, a device, a folder) is refused as unreadable without waiting on it.
#include <chrono>
#include <optional>
#include <string>

#include "platform/store/progress_store.h"

namespace gloop {

class FileMedium : public StoreMedium {
 public:
  // `lockWait`: how long a save or a start waits for another game's save.
  explicit FileMedium(std::string path, std::chrono::milliseconds lockWait = std::chrono::seconds(2))
      : path_(std::move(path)), lockWait_(lockWait) {}
  ~FileMedium() override { unlock(); }

  // "$XDG_DATA_HOME/gloop/<file>", else "~/.local/share/gloop/<file>"; nothing
  // when neither variable gives an absolute folder.
  static std::optional<std::string> userDataPath(const std::string& file = "progress.txt");

  std::optional<std::string> read() override;
  bool write(const std::string& text, std::string& error) override;
  std::optional<std::string> keepAside(const std::string& text, std::string& error) override;
  std::string where() const override { return path_; }
  bool lock(std::string& error) override;
  void unlock() override;

  static constexpr size_t kKeptCopies = 5;

 private:
  void removeStaleTemps();
  static void dropOldCopies(const std::string& folder, const std::string& prefix);
  std::string path_;
  std::chrono::milliseconds lockWait_;
  int lockFd_ = -1;
};

}  // namespace gloop
