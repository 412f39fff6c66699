#pragma once
// The text a ProgressStore keeps: a header line naming the format and version,
// one "key value" line per entry, and a last line with an FNV-1a hash of all
// that comes before it, so that a cut, changed or foreign text is recognised.
//
//   gloop-progress 1
//   level 3
//   fnv1a64 9c3f0e2ab1d47f65
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gloop::progress_format {

using Values = std::map<std::string, int32_t, std::less<>>;

std::string encode(const Values& values);

// What a text holds: every entry line that still reads, and what was wrong
// with the rest. A damaged text of ours costs only its damaged lines; a text
// that is not ours at all (no header, another version) gives no values.
struct Decoded {
  Values values;
  std::vector<std::string> faults;  // short phrases; empty for a sound text
  bool sound() const { return faults.empty(); }
};
Decoded decode(std::string_view text);

uint64_t fnv1a64(std::string_view bytes);

}  // namespace gloop::progress_format
