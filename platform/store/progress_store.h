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
  // The stored text, or nothing when there is none yet.
  virtual std::optional<std::string> read() = 0;
  // Replaces the stored text whole; false (with `error` set) when it could not.
  virtual bool write(const std::string& text, std::string& error) = 0;
  // Keeps a damaged text aside (never deletes it); returns where it went.
  virtual std::string keepAside(const std::string& text) = 0;
};

class ProgressStore {
 public:
  // Without a medium the store lives in memory only.
  explicit ProgressStore(std::unique_ptr<StoreMedium> medium = nullptr);
  ~ProgressStore();

  int32_t get(std::string_view key) const;  // 0 when absent
  bool has(std::string_view key) const;
  void set(std::string_view key, int32_t value);

  // Called after each set (the simulator prints it, tests watch it).
  std::function<void(std::string_view key, int32_t value)> onWrite;
  // Where the store reports a damaged file or a failed write.
  std::function<void(std::string_view line)> onLog;

  // Reads the medium again (a relaunch); a damaged text is kept aside and the
  // store starts empty.
  void reload();
  const std::map<std::string, int32_t, std::less<>>& values() const { return values_; }

 private:
  void report(std::string_view line);
  std::unique_ptr<StoreMedium> medium_;
  std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace gloop
