#pragma once
// A scenario: one command per line, `#` starts a comment, blank lines are
// ignored. The whole text is checked before anything runs.
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace gloop {

struct ScenarioError : std::runtime_error {
  ScenarioError(int lineNo, const std::string& what)
      : std::runtime_error("line " + std::to_string(lineNo) + ": " + what), line(lineNo) {}
  int line;
};

struct Command {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
};

struct Scenario {
  // Set before `start`.
  unsigned seed = 1;
  int fps = 60;
  bool network = true;
  bool adsReady = true;
  std::vector<std::pair<std::string, int>> store;
  std::optional<std::string> startScene;
  int startLine = 0;
  // Everything after `start`, in order.
  std::vector<Command> commands;
};

// Throws ScenarioError with the line number of the first bad line.
Scenario parseScenario(std::istream& in);

}  // namespace gloop
