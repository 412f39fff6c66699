#include "platform/store/progress_store.h"

#include <cstdio>
#include <stdexcept>
#include <variant>

#include "platform/store/progress_format.h"

namespace gloop {

ProgressStore::ProgressStore(std::unique_ptr<StoreMedium> medium) : medium_(std::move(medium)) {}
ProgressStore::~ProgressStore() = default;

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
  bool changed = added || it->second != value;
  it->second = value;
  if (changed || dirty_) save(key);
  if (onWrite) onWrite(key, value);
}

void ProgressStore::save(std::string_view key) {
  dirty_ = true;
  if (!medium_) {
    dirty_ = false;
    return;
  }
  std::string error;
  if (!writeBlocked_.empty()) {
    error = writeBlocked_;
  } else if (medium_->write(progress_format::encode(values_), error)) {
    dirty_ = false;
    return;
  }
  report("progress: could not save \"" + std::string(key) + "\" to " + medium_->where() + ": " + error +
         "; playing on with the value in memory");
}

void ProgressStore::reload() {
  loaded_ = false;
  load();
}

void ProgressStore::load() const {
  loaded_ = true;
  values_.clear();
  writeBlocked_.clear();
  if (!medium_) return;

  std::optional<std::string> text;
  try {
    text = medium_->read();
  } catch (const std::exception& e) {
    writeBlocked_ = "it could not be read, so it is left as it is";
    report("progress: cannot read " + medium_->where() + ": " + e.what() +
           "; starting as on a first run and leaving the file untouched");
    return;
  }
  if (!text) return;  // a first run

  auto decoded = progress_format::decode(*text);
  if (auto* values = std::get_if<progress_format::Values>(&decoded)) {
    values_ = std::move(*values);
    return;
  }
  const std::string& reason = std::get<std::string>(decoded);
  std::string error;
  if (auto aside = medium_->keepAside(*text, error)) {
    report("progress: " + medium_->where() + " is damaged (" + reason + "); kept it as " + *aside +
           " and starting as on a first run");
  } else {
    writeBlocked_ = "it is damaged and could not be kept aside, so it is left as it is";
    report("progress: " + medium_->where() + " is damaged (" + reason + ") and could not be kept aside (" +
           error + "); starting as on a first run and leaving the file untouched");
  }
}

void ProgressStore::report(std::string_view line) const {
  if (onLog)
    onLog(line);
  else
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace gloop
