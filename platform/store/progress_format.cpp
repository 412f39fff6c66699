#include "platform/store/progress_format.h"

#include <charconv>
#include <cstdio>

#include "platform/store/progress_store.h"

namespace gloop::progress_format {
namespace {

constexpr std::string_view kHeader = "gloop-progress 1\n";
constexpr std::string_view kMagic = "gloop-progress ";
constexpr std::string_view kCheck = "fnv1a64 ";

std::string hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// A piece of a damaged text, fit for a one-line log.
std::string shown(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 24)) out += (c >= 0x20 && c < 0x7f && c != '"') ? c : '?';
  if (s.size() > 24) out += "...";
  return out;
}

}  // namespace

uint64_t fnv1a64(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string encode(const Values& values) {
  std::string body(kHeader);
  for (const auto& [key, value] : values) body += key + ' ' + std::to_string(value) + '\n';
  return body + std::string(kCheck) + hex(fnv1a64(body)) + '\n';
}

Decoded decode(std::string_view text) {
  Decoded out;
  auto fault = [&](std::string what) { out.faults.push_back(std::move(what)); };
  if (text.empty()) {
    fault("empty file");
    return out;
  }
  if (!text.starts_with(kMagic)) {
    fault("not a progress file (no \"gloop-progress\" header)");
    return out;
  }
  if (!text.starts_with(kHeader)) {
    fault("unknown progress format version");
    return out;
  }

  // The last line is the check of everything before it. Without a check line
  // (a cut text) every whole line is an entry.
  std::string_view body = text;
  size_t lastStart = text.ends_with('\n') ? text.rfind('\n', text.size() - 2) : text.rfind('\n');
  std::string_view last =
      lastStart == std::string_view::npos ? std::string_view() : text.substr(lastStart + 1);
  if (last.starts_with(kCheck)) {
    body = text.substr(0, lastStart + 1);
    if (!text.ends_with('\n'))
      fault("cut short (no final line end)");
    else if (last.substr(kCheck.size(), last.size() - kCheck.size() - 1) != hex(fnv1a64(body)))
      fault("check does not match");
  } else {
    fault("cut short (no check line)");
  }

  std::string_view rest = body.substr(kHeader.size());
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    if (end == std::string_view::npos) break;  // a line cut short: reported above
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    size_t space = line.find(' ');
    if (space == std::string_view::npos) {
      fault("bad entry line \"" + shown(line) + "\"");
      continue;
    }
    std::string_view key = line.substr(0, space), number = line.substr(space + 1);
    if (!ProgressStore::validKey(key)) {
      fault("bad key \"" + shown(key) + "\"");
      continue;
    }
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || ptr != number.data() + number.size() || number.empty()) {
      fault("\"" + std::string(key) + "\" is \"" + shown(number) +
            "\", not a whole number from -2147483648 to 2147483647");
      continue;
    }
    if (!out.values.emplace(std::string(key), value).second) fault("key \"" + std::string(key) + "\" twice");
  }
  return out;
}

}  // namespace gloop::progress_format
