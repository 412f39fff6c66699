#pragma once
// The store's text in a file on desktop. Writes are atomic: a temp file in the
// same folder is written and synced, renamed over the old file, and the folder
// is synced, so a crash or power loss leaves the old text or the new, never a
// mix. A damaged file is moved aside to "<file>.damaged-N" (a new, higher N
// each time); only the newest kKeptCopies are kept, so saving never stops.
// Temp files of saves that were killed are removed when the file is next read,
// and anything at the path that is not a regular file (a named pipe, a device,
// a folder) is refused as unreadable without waiting on it.
#include <optional>
#include <string>

#include "platform/store/progress_store.h"

namespace gloop {

class FileMedium : public StoreMedium {
 public:
  explicit FileMedium(std::string path) : path_(std::move(path)) {}

  // "$XDG_DATA_HOME/gloop/<file>", else "~/.local/share/gloop/<file>"; nothing
  // when neither variable gives an absolute folder.
  static std::optional<std::string> userDataPath(const std::string& file = "progress.txt");

  std::optional<std::string> read() override;
  bool write(const std::string& text, std::string& error) override;
  std::optional<std::string> keepAside(const std::string& text, std::string& error) override;
  std::string where() const override { return path_; }

  static constexpr size_t kKeptCopies = 5;

 private:
  void removeStaleTemps();
  static void dropOldCopies(const std::string& folder, const std::string& prefix);
  std::string path_;
};

}  // namespace gloop
