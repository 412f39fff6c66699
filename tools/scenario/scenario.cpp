/*
 * Reads scenario text line by line into a Scenario and throws ScenarioError at the first line that
 * breaks a rule. Settings ahead of `start` fill the fields of the Scenario, while the lines after
 * it become Commands that keep their line number for later messages. The small helpers at the top
 * decide what passes as a number, a time or valid text, and their ranges are what lets later code
 * convert the arguments without checks of its own.
 */
#include "tools/scenario/scenario.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string_view>

namespace gloop {

namespace {

// The number must reach the end of the word, so "1.5s" is refused. "inf" and "nan" do pass here.
bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

// An overflow is reported by from_chars as an error and not clamped, so the std::stoi and
// std::stoull calls below cannot throw on a value that passed.
bool isInt(const std::string& s, long long lo, long long hi) {
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && v >= lo && v <= hi;
}

// A day of game time is more than any scenario plays; past it a wait would not end.
constexpr double kMaxSeconds = 86400;

bool isSeconds(const std::string& s) {
  if (!isNumber(s)) return false;
  double v = std::strtod(s.c_str(), nullptr);
  // Comparisons with NaN are false, so "nan" fails here, and "inf" fails the upper bound.
  return v >= 0 && v <= kMaxSeconds;
}

// Names from a line end up in JSON output, which must be UTF-8.
bool isUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length of the sequence; 0 marks a byte that cannot start one.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    // The shifted mask keeps the payload bits of the lead byte. For C3 A9, n is 2 and the mask
    // 0x1F, which leaves 3; adding the low six bits of A9 gives U+00E9.
    std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    i += n;
  }
  return true;
}

}  // namespace

Scenario parseScenario(std::istream& in) {
  Scenario sc;
  bool started = false;
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // The cut comes before the UTF-8 check, so a comment may hold any bytes. It also falls inside
    // a word, so no argument can contain `#`.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    if (!isUtf8(raw)) throw ScenarioError(lineNo, "the line is not UTF-8 text");
    std::istringstream words(raw);
    Command c{lineNo, {}, {}};
    if (!(words >> c.verb)) continue;
    for (std::string w; words >> w;) c.args.push_back(w);
    const auto& a = c.args;
    auto need = [&](size_t lo, size_t hi) {
      if (a.size() < lo || a.size() > hi)
        throw ScenarioError(
            lineNo, "\"" + c.verb + "\" takes " +
                        (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                        " argument" + (hi == 1 ? "" : "s"));
    };
    auto before = [&] {
      if (started) throw ScenarioError(lineNo, "\"" + c.verb + "\" must come before \"start\"");
    };
    auto after = [&] {
      if (!started) throw ScenarioError(lineNo, "\"" + c.verb + "\" must come after \"start\"");
    };
    // A missing argument passes, since the time is optional for move and drag and the runner has
    // its own default.
    auto seconds = [&](size_t i) {
      if (a.size() > i && !isSeconds(a[i]))
        throw ScenarioError(lineNo, "\"" + a[i] + "\" is not a number of seconds (0 to 86400)");
    };
    const std::string& v = c.verb;
    if (v == "seed") {
      // The comma runs the checks from left to right: a misplaced line is reported as such first,
      // and a[0] is read only once the count is known.
      before(), need(1, 1);
      if (!isInt(a[0], 0, 4294967295LL)) throw ScenarioError(lineNo, "seed must be a whole number");
      sc.seed = static_cast<unsigned>(std::stoull(a[0]));
    } else if (v == "fps") {
      before(), need(1, 1);
      if (!isInt(a[0], 1, 1000)) throw ScenarioError(lineNo, "fps must be a whole number from 1 to 1000");
      sc.fps = std::stoi(a[0]);
    } else if (v == "network") {
      need(1, 1);
      if (a[0] != "on" && a[0] != "off") throw ScenarioError(lineNo, "network takes on or off");
      // The one setting allowed on both sides of `start`: before it, the initial state; after it,
      // a command that runs in its turn.
      if (started)
        sc.commands.push_back(c);
      else
        sc.network = a[0] == "on";
    } else if (v == "store") {
      before(), need(2, 2);
      if (!isInt(a[1], INT32_MIN, INT32_MAX))
        throw ScenarioError(lineNo, "store value must be a 32-bit integer");
      sc.store.emplace_back(a[0], std::stoi(a[1]));
    } else if (v == "ads") {
      before(), need(1, 1);
      if (a[0] != "ready" && a[0] != "never") throw ScenarioError(lineNo, "ads takes ready or never");
      sc.adsReady = a[0] == "ready";
    } else if (v == "start") {
      before(), need(0, 1);
      started = true;
      sc.startLine = lineNo;
      if (!a.empty()) sc.startScene = a[0];
    } else if (v == "wait") {
      after(), need(1, 1), seconds(0);
      sc.commands.push_back(c);
    } else if (v == "press" || v == "tap") {
      after(), need(1, 1);
      sc.commands.push_back(c);
    } else if (v == "move") {
      after(), need(1, 2), seconds(1);
      sc.commands.push_back(c);
    } else if (v == "drag") {
      after(), need(2, 3), seconds(2);
      sc.commands.push_back(c);
    } else if (v == "release" || v == "restart") {
      after(), need(0, 0);
      sc.commands.push_back(c);
    } else if (v == "key") {
      after(), need(2, 2);
      if (a[0] != "escape") throw ScenarioError(lineNo, "the only key is escape");
      if (a[1] != "down" && a[1] != "up" && a[1] != "press" && a[1] != "back")
        throw ScenarioError(lineNo, "key takes down, up, press or back");
      sc.commands.push_back(c);
    } else if (v == "dump") {
      after();
      if (a.empty()) throw ScenarioError(lineNo, "\"dump\" takes at least one name");
      sc.commands.push_back(c);
    } else if (v == "shot") {
      after(), need(1, 1);
      sc.commands.push_back(c);
    } else {
      throw ScenarioError(lineNo, "unknown command \"" + v + "\"");
    }
  }
  if (!started) throw ScenarioError(lineNo + 1, "the scenario has no \"start\"");
  return sc;
}

}  // namespace gloop
