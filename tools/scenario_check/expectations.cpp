/*
 * Collects the expectations written in a scenario's comments and compares them with the JSON lines
 * a run has printed. parseExpectations() keeps them in the order of the text, and check() walks
 * that list and the output side by side, using matches() for a single line. Expected lines are
 * found in order, each search starting after the last match, while forbidden ones apply to the
 * stretch between two matches. Malformed text throws, but a mismatch only adds a message to the
 * result.
 */
#include "tools/scenario_check/expectations.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace gloop {

using nlohmann::json;

ExpectationSet parseExpectations(const std::string& text) {
  ExpectationSet set;
  std::istringstream in(text);
  std::string l;
  int n = 0;
  while (std::getline(in, l)) {
    ++n;
    auto start = l.find_first_not_of(" \t");
    // Only a line whose first visible character is `#` counts, so a comment after a command is not
    // read as an expectation.
    if (start == std::string::npos || l[start] != '#') continue;
    std::string rest = l.substr(start);
    auto word = [&](const char* w) { return rest.rfind(w, 0) == 0; };
    if (word("#>") || word("#!")) {
      try {
        json j = json::parse(rest.substr(2));
        if (!j.is_object()) throw std::runtime_error("not an object");
        set.items.push_back({n, rest[1] == '>', j});
      } catch (const std::exception& e) {
        throw std::runtime_error("line " + std::to_string(n) +
                                 ": expectation is not a JSON object: " + e.what());
      }
    } else if (word("#status ")) {
      std::string_view num = std::string_view(rest).substr(8);
      while (!num.empty() && (num.front() == ' ' || num.front() == '\t')) num.remove_prefix(1);
      // from_chars accepts no blanks, so they are trimmed first, along with the carriage return
      // that a CRLF file leaves on the line.
      while (!num.empty() && (num.back() == ' ' || num.back() == '\t' || num.back() == '\r'))
        num.remove_suffix(1);
      int status = 0;
      auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), status);
      if (ec != std::errc() || end != num.data() + num.size() || status < 0 || status > 255)
        throw std::runtime_error("line " + std::to_string(n) +
                                 ": #status takes an exit status from 0 to 255");
      set.status = status;
    } else if (word("#assets ")) {
      set.assets = rest.substr(8);
    } else if (word("#store-file")) {
      set.storeFile = true;
    }
  }
  return set;
}

namespace {
bool valueMatches(const json& actual, const json& expected) {
  // Two numbers set against one number are an inclusive range: [1, 2] accepts 1, 1.5 and 2. Set
  // against an array, the same pair is compared element by element below.
  if (expected.is_array() && expected.size() == 2 && expected[0].is_number() && expected[1].is_number() &&
      actual.is_number()) {
    double v = actual.get<double>();
    return v >= expected[0].get<double>() - 1e-9 && v <= expected[1].get<double>() + 1e-9;
  }
  // The tolerance is half a unit of the fourth decimal, so an expected 0.33333 matches a printed
  // 0.3333.
  if (expected.is_number() && actual.is_number())
    return std::abs(actual.get<double>() - expected.get<double>()) < 5e-5;
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i)
      if (!valueMatches(actual[i], expected[i])) return false;
    return true;
  }
  // Strings, booleans, null and objects must be equal; numbers inside a nested object get no
  // tolerance.
  return actual == expected;
}
}  // namespace

// Fields the expectation does not name are ignored, so an empty object matches every output
// object.
bool matches(const json& line, const json& expected) {
  for (auto& [k, v] : expected.items()) {
    if (!line.contains(k) || !valueMatches(line[k], v)) return false;
  }
  return true;
}

std::vector<std::string> check(const ExpectationSet& set, const std::string& output, int status) {
  std::vector<json> lines;
  std::istringstream in(output);
  std::string l;
  std::vector<std::string> failures;
  while (std::getline(in, l)) {
    try {
      lines.push_back(json::parse(l));
    } catch (const json::exception&) {
      failures.push_back("output line is not JSON: " + l);
    }
  }
  size_t pos = 0;  // the next line to search from
  std::vector<const Expectation*> absent;
  // Forbidden lines wait in `absent` until the end of their stretch is known, then are tested on
  // [from, to) and dropped.
  auto checkAbsent = [&](size_t from, size_t to) {
    for (const Expectation* e : absent)
      for (size_t i = from; i < to && i < lines.size(); ++i)
        if (matches(lines[i], e->fields))
          failures.push_back("line " + std::to_string(e->line) + ": unexpected " + lines[i].dump());
    absent.clear();
  };
  size_t windowStart = 0;
  for (const Expectation& e : set.items) {
    if (!e.present) {
      absent.push_back(&e);
      continue;
    }
    size_t found = pos;
    while (found < lines.size() && !matches(lines[found], e.fields)) ++found;
    if (found == lines.size()) {
      failures.push_back("line " + std::to_string(e.line) + ": expected " + e.fields.dump() +
                         " after output line " + std::to_string(pos) + ", not found");
      // With no match to close the stretch, it runs to the end of the output. pos stays put, so
      // one missing line does not make the following expectations fail.
      checkAbsent(windowStart, lines.size());
      windowStart = pos;
      continue;
    }
    checkAbsent(windowStart, found);
    pos = found + 1;
    windowStart = pos;
  }
  checkAbsent(windowStart, lines.size());
  if (status != set.status)
    failures.push_back("exit status " + std::to_string(status) + ", expected " + std::to_string(set.status));
  return failures;
}

}  // namespace gloop
