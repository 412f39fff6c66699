#pragma once
// The persistent store of named 32-bit integers. Absent keys read 0; presence
// can be tested. Where the values live is a StoreMedium (a file on desktop,
// local storage on the page, memory in tests).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace gloop {

class StoreMedium {
 public:
  virtual ~StoreMedium() = default;
  // The stored text, or nothing when there is none yet. Throws std::runtime_error
  // when there is a text that cannot be read (so it is not taken for a first run).
  virtual std::optional<std::string> read() = 0;
  // Replaces the stored text whole; false (with `error` set) when it could not.
  virtual bool write(const std::string& text, std::string& error) = 0;
  // Keeps a damaged text aside (never deletes it); returns where it went, or
  // nothing (with `error` set) when it could not.
  virtual std::optional<std::string> keepAside(const std::string& text, std::string& error) = 0;
  // Where the text lives, for log lines.
  virtual std::string where() const = 0;
};

class ProgressStore {
 public:
  // Without a medium the store lives in memory only. The medium is first read
  // on first use, so that onLog is wired by then.
  explicit ProgressStore(std::unique_ptr<StoreMedium> medium = nullptr);
  ~ProgressStore();

  int32_t get(std::string_view key) const;  // 0 when absent
  bool has(std::string_view key) const;
  // A key that is not plain (see validKey) is refused and logged.
  void set(std::string_view key, int32_t value);

  // Called after each set (the simulator prints it, tests watch it).
  std::function<void(std::string_view key, int32_t value)> onWrite;
  // Where the store reports a damaged file or a failed write (stderr when unset).
  std::function<void(std::string_view line)> onLog;

  // Reads the medium again (a relaunch); a damaged text is kept aside and the
  // store starts empty.
  void reload();
  const std::map<std::string, int32_t, std::less<>>& values() const;

  // Letters, digits, '_', '-' and '.', 1 to 64 of them.
  static bool validKey(std::string_view key);

 private:
  void load() const;
  void ensureLoaded() const {
    if (!loaded_) load();
  }
  void save(std::string_view key);
  void report(std::string_view line) const;

  std::unique_ptr<StoreMedium> medium_;
  mutable std::map<std::string, int32_t, std::less<>> values_;
  mutable bool loaded_ = false;
  // Writing is held back when the medium holds something we must not overwrite
  // (an unreadable text, or a damaged one that could not be kept aside).
  mutable std::string writeBlocked_;
  bool dirty_ = false;
};

}  // namespace gloop
