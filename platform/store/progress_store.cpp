#include "platform/store/progress_store.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "platform/store/progress_format.h"

namespace gloop {
namespace {

// Other stores are held off the medium while this lives (when it could be had).
struct Hold {
  explicit Hold(StoreMedium& m) : medium(m), held(m.lock(error)) {}
  ~Hold() {
    if (held) medium.unlock();
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  StoreMedium& medium;
  std::string error;
  bool held;
};

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

}  // namespace

ProgressStore::ProgressStore(std::unique_ptr<StoreMedium> medium) : medium_(std::move(medium)) {
  if (medium_) medium_->changedElsewhere = [this] { takeOthers(); };
}

ProgressStore::~ProgressStore() {
  if (!medium_) return;
  // The last chance for a save that failed earlier in this run.
  if (!pending_.empty()) save("what waited");
  medium_->changedElsewhere = nullptr;
}

bool ProgressStore::validKey(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '-' || c == '.';
    if (!plain) return false;
  }
  return true;
}

int32_t ProgressStore::get(std::string_view key) const {
  ensureLoaded();
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool ProgressStore::has(std::string_view key) const {
  ensureLoaded();
  return values_.find(key) != values_.end();
}

const std::map<std::string, int32_t, std::less<>>& ProgressStore::values() const {
  ensureLoaded();
  return values_;
}

void ProgressStore::set(std::string_view key, int32_t value) {
  ensureLoaded();
  if (!validKey(key)) {
    std::string shown;
    for (char c : key.substr(0, 64)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    report("progress: refused key \"" + shown +
           "\" (only letters, digits, '_', '-' and '.', at most 64); nothing stored");
    return;
  }
  auto [it, added] = values_.try_emplace(std::string(key), value);
  if (added || it->second != value) pending_[std::string(key)] = value;
  it->second = value;
  if (!pending_.empty()) save(key);
  if (onWrite) onWrite(key, value);
}

void ProgressStore::flush() {
  ensureLoaded();
  if (!pending_.empty())
    save("what waited");
  else
    takeOthers();
}

int32_t ProgressStore::merged(std::string_view key, std::optional<int32_t> stored, int32_t ours) const {
  auto rule = rules_.find(key);
  if (stored && rule != rules_.end() && rule->second.highestWins) return std::max(*stored, ours);
  return ours;
}

void ProgressStore::takeOthers() {
  if (!medium_ || !loaded_) return;
  std::optional<std::string> text;
  try {
    text = medium_->read();
  } catch (const std::exception&) {
    return;  // the next save says what is wrong
  }
  if (!text) return;
  progress_format::Decoded now = progress_format::decode(*text);
  if (!now.sound()) return;  // the next save or start mends it, and says so
  Values view = std::move(now.values);
  for (auto& [key, value] : view) {
    auto rule = rules_.find(key);
    if (rule != rules_.end()) value = std::clamp(value, rule->second.min, rule->second.max);
  }
  for (const auto& [key, value] : pending_) {
    auto stored = view.find(key);
    view[key] = merged(key, stored == view.end() ? std::nullopt : std::optional(stored->second), value);
  }
  values_ = std::move(view);
}

std::optional<ProgressStore::Read> ProgressStore::readNow(bool held, std::string& error) const {
  std::optional<std::string> text;
  try {
    text = medium_->read();
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  Read out;
  if (!text) return out;  // a first run

  progress_format::Decoded decoded = progress_format::decode(*text);
  out.values = std::move(decoded.values);
  std::vector<std::string> faults = std::move(decoded.faults);
  for (auto& [key, value] : out.values) {
    auto rule = rules_.find(key);
    if (rule == rules_.end()) continue;
    const int32_t sound = std::clamp(value, rule->second.min, rule->second.max);
    if (sound == value) continue;
    faults.push_back("\"" + key + "\" " + std::to_string(value) + " is outside " +
                     std::to_string(rule->second.min) + " to " + std::to_string(rule->second.max) +
                     ": taken as " + std::to_string(sound));
    value = sound;
  }
  if (faults.empty()) return out;

  out.damaged = true;
  const std::string damage = "progress: " + medium_->where() + " is damaged (" + joined(faults) + ")";
  const std::string rest = out.values.empty() ? "starting as on a first run" : "the other values play on";
  if (!held) {
    // Another game holds the medium: the next save keeps it aside and mends it.
    report(damage + "; " + rest);
    return out;
  }
  std::string keepError;
  if (auto aside = medium_->keepAside(*text, keepError)) {
    report(damage + "; kept it as " + *aside + " and " + rest);
  } else if (medium_->saveOverUnkept()) {
    report(damage + " and could not be kept aside (" + keepError + "); " + rest + ", saved over it");
  } else {
    writeBlocked_ = "it is damaged and could not be kept aside, so it is left as it is";
    report(damage + " and could not be kept aside (" + keepError + "); " + rest +
           " and leaving the file untouched");
  }
  return out;
}

void ProgressStore::save(std::string_view why) {
  if (!medium_) {
    pending_.clear();
    return;
  }
  const std::string failed =
      "progress: could not save \"" + std::string(why) + "\" to " + medium_->where() + ": ";
  const std::string after = "; playing on with the value in memory and trying again at the next save point";
  if (!writeBlocked_.empty()) {
    report(failed + writeBlocked_ + after);
    return;
  }
  Hold hold(*medium_);
  if (!hold.held) {
    report(failed + hold.error + after);
    return;
  }
  std::string error;
  std::optional<Read> now = readNow(true, error);
  if (!now) {
    report(failed + "it cannot be read now (" + error + ")" + after);
    return;
  }
  if (!writeBlocked_.empty()) {
    report(failed + writeBlocked_ + after);
    return;
  }
  Values view = std::move(now->values);
  for (const auto& [key, value] : pending_) {
    auto stored = view.find(key);
    view[key] = merged(key, stored == view.end() ? std::nullopt : std::optional(stored->second), value);
  }
  if (!medium_->write(progress_format::encode(view), error)) {
    report(failed + error + after);
    return;
  }
  values_ = std::move(view);
  pending_.clear();
}

void ProgressStore::reload() {
  // A relaunch is the next start: what waits is tried once more first, and
  // what still cannot be saved stays in play.
  if (loaded_ && !pending_.empty()) save("what waited");
  loaded_ = false;
  load();
}

void ProgressStore::load() const {
  loaded_ = true;
  values_.clear();
  writeBlocked_.clear();
  if (!medium_) {
    pending_.clear();
    return;
  }

  Hold hold(*medium_);
  std::string error;
  std::optional<Read> now = readNow(hold.held, error);
  if (!now) {
    writeBlocked_ = "it could not be read, so it is left as it is";
    report("progress: cannot read " + medium_->where() + ": " + error +
           "; starting as on a first run and leaving the file untouched");
  } else {
    values_ = std::move(now->values);
    // A damaged text is mended at once, so that it is kept aside only once.
    if (now->damaged && hold.held && writeBlocked_.empty() &&
        !medium_->write(progress_format::encode(values_), error)) {
      report("progress: could not write the mended values back to " + medium_->where() + ": " + error +
             "; trying again at the next save point");
      for (const auto& [key, value] : values_) pending_.try_emplace(key, value);
    }
  }
  for (const auto& [key, value] : pending_) {
    auto stored = values_.find(key);
    values_[key] = merged(key, stored == values_.end() ? std::nullopt : std::optional(stored->second), value);
  }
}

void ProgressStore::report(std::string_view line) const {
  if (onLog)
    onLog(line);
  else
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace gloop
