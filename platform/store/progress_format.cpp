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

std::variant<Values, std::string> decode(std::string_view text) {
  if (text.empty()) return std::string("empty file");
  if (!text.starts_with(kMagic)) return std::string("not a progress file (no \"gloop-progress\" header)");
  if (!text.starts_with(kHeader)) return std::string("unknown progress format version");
  if (!text.ends_with('\n')) return std::string("cut short (no final line end)");

  // The last line is the check of everything before it.
  size_t lastStart = text.rfind('\n', text.size() - 2);
  if (lastStart == std::string_view::npos) return std::string("cut short (no check line)");
  ++lastStart;
  std::string_view body = text.substr(0, lastStart);
  std::string_view check = text.substr(lastStart, text.size() - lastStart - 1);
  if (!check.starts_with(kCheck)) return std::string("cut short (no check line)");
  if (check.substr(kCheck.size()) != hex(fnv1a64(body))) return std::string("check does not match");

  Values values;
  std::string_view rest = body.substr(kHeader.size());
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::string("bad entry line");
    std::string_view key = line.substr(0, space), number = line.substr(space + 1);
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || ptr != number.data() + number.size() || number.empty())
      return std::string("bad value for \"") + std::string(key) + "\"";
    if (!ProgressStore::validKey(key)) return std::string("bad key");
    if (!values.emplace(std::string(key), value).second)
      return std::string("key \"") + std::string(key) + "\" twice";
  }
  return values;
}

}  // namespace gloop::progress_format
