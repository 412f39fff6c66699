#pragma once
// Expectations written in a scenario as comments, checked against its output:
//   #> {json}   a later output line has these fields with these values
//   #! {json}   no line between the previous match and the next matches
//   #status N   the expected exit status
//   #assets DIR / #store-file   how to play it (see docs/scenarios.md)
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace gloop {

struct Expectation {
  int line;
  bool present;  // #> (true) or #! (false)
  nlohmann::json fields;
};

struct ExpectationSet {
  std::vector<Expectation> items;
  int status = 0;
  std::optional<std::string> assets;
  bool storeFile = false;
};

// Throws std::runtime_error naming the line of a malformed expectation.
ExpectationSet parseExpectations(const std::string& scenarioText);

// Whether an output line (one JSON object) has all the expected fields.
bool matches(const nlohmann::json& line, const nlohmann::json& expected);

// The failures, one message each; empty when every expectation holds.
std::vector<std::string> check(const ExpectationSet& set, const std::string& output, int status);

}  // namespace gloop
