#pragma once
// The persistent store of named 32-bit integers. Absent keys read 0; presence
// can be tested. Where the values live is a StoreMedium (a file on desktop,
// local storage on the page, memory in tests).
//
// Several games may share one medium (two windows, two tabs). A save writes
// only the keys this store changed since it last read them, over what the
// medium holds now, read again while other stores are held off; every other
// key keeps what they saved. A key's rule says which of two changes wins.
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

  // Holds every other store on this medium off until unlock(), so that a
  // read and the write after it are one step. False (with `error` set) when
  // the hold could not be had; the default medium has no one to hold off.
  virtual bool lock(std::string& /*error*/) { return true; }
  virtual void unlock() {}
  // Whether a damaged text that could not be kept aside may still be saved
  // over (a page's storage is small: a copy that does not fit must not stop
  // saving); a file is otherwise left as it is.
  virtual bool saveOverUnkept() const { return false; }
  // Set by the store: the medium calls it when another game saved to it.
  std::function<void()> changedElsewhere;
};

class ProgressStore {
 public:
  // What a key may hold and which of two changes wins. Values read outside
  // [min, max] are taken as the nearest bound; `highestWins` keeps the higher
  // of what is stored and what is saved (a count or an unlock never goes
  // back), otherwise the save being made wins.
  struct KeyRule {
    int32_t min, max;
    bool highestWins;
  };
  using Rules = std::map<std::string, KeyRule, std::less<>>;

  // Without a medium the store lives in memory only. The medium is first read
  // on first use, so that onLog is wired by then.
  explicit ProgressStore(std::unique_ptr<StoreMedium> medium = nullptr);
  ~ProgressStore();

  // Before first use; keys without a rule take any value and the latest save wins.
  void setRules(Rules rules) { rules_ = std::move(rules); }

  int32_t get(std::string_view key) const;  // 0 when absent
  bool has(std::string_view key) const;
  // A key that is not plain (see validKey) is refused and logged.
  void set(std::string_view key, int32_t value);

  // A save point: what an earlier save could not write is tried again.
  void flush();
  // Takes what other games saved to the medium; changes of our own not yet
  // saved stay as they are.
  void takeOthers();
  // Whether changes wait to be saved (an earlier save failed).
  bool unsaved() const { return !pending_.empty(); }

  // Called after each set (the simulator prints it, tests watch it).
  std::function<void(std::string_view key, int32_t value)> onWrite;
  // Where the store reports a damaged file or a failed write (stderr when unset).
  std::function<void(std::string_view line)> onLog;

  // Reads the medium again (a relaunch), after one more try at saving what
  // waits; a damaged text costs only its damaged values.
  void reload();
  const std::map<std::string, int32_t, std::less<>>& values() const;

  // Letters, digits, '_', '-' and '.', 1 to 64 of them.
  static bool validKey(std::string_view key);

 private:
  using Values = std::map<std::string, int32_t, std::less<>>;
  void load() const;
  void ensureLoaded() const {
    if (!loaded_) load();
  }
  void save(std::string_view why);
  struct Read {
    Values values;
    bool damaged = false;  // kept aside (or not, see writeBlocked_): to be written back whole
  };
  // The medium's values as they stand, bounded by the rules; a damaged text is
  // reported and, when `held`, kept aside. Nothing when it cannot be read.
  std::optional<Read> readNow(bool held, std::string& error) const;
  // `ours` over `stored` by the key's rule.
  int32_t merged(std::string_view key, std::optional<int32_t> stored, int32_t ours) const;
  void report(std::string_view line) const;

  std::unique_ptr<StoreMedium> medium_;
  Rules rules_;
  mutable Values values_;
  // What was set since it was last written (kept across a reload).
  mutable Values pending_;
  mutable bool loaded_ = false;
  // Writing is held back when the medium holds something we must not overwrite
  // (an unreadable text, or a damaged one that could not be kept aside).
  mutable std::string writeBlocked_;
};

}  // namespace gloop
