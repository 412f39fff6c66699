/*
 * Feeds scenario text to parseScenario() and checks both outcomes without playing anything.
 * Malformed text has to throw a ScenarioError carrying the number of the line at fault; a table of
 * such texts drives one parameterized test. Good text has to come back as settings, a start scene
 * and a list of commands.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tools/scenario/scenario.h"

namespace gloop {
namespace {

struct Bad {
  const char* name;
  const char* text;
  int line;
};

class BadScenario : public ::testing::TestWithParam<Bad> {};

TEST_P(BadScenario, StopsBeforeAnythingRunsNamingTheLine) {
  std::istringstream in(GetParam().text);
  try {
    parseScenario(in);
    // Reached when the parser returns without throwing, which would otherwise let the case pass
    // unnoticed.
    FAIL() << "accepted";
  } catch (const ScenarioError& e) {
    EXPECT_EQ(e.line, GetParam().line) << e.what();
  }
}

// Each row's name becomes part of a test name, so it may use only letters, digits and underscores
// and must be unique. 4294967296 is 2^32, one more than 32 bits can hold. A missing start is
// reported past the last line: two lines of text give 3.
INSTANTIATE_TEST_SUITE_P(
    Table, BadScenario,
    ::testing::Values(
        Bad{"unknown_command", "start\nwait 1\njump 3\n", 3},
        Bad{"wait_before_start", "# hi\nwait 1\nstart\n", 2}, Bad{"seed_after_start", "start\nseed 4\n", 2},
        Bad{"bad_seconds", "start\nwait soon\n", 2}, Bad{"negative_seconds", "start\nmove Box -1\n", 2},
        Bad{"bad_fps", "fps 0\nstart\n", 1}, Bad{"store_not_integer", "store level 1.5\nstart\n", 1},
        Bad{"store_too_big", "store level 4294967296\nstart\n", 1},
        Bad{"bad_key", "start\nkey space press\n", 2}, Bad{"bad_key_action", "start\nkey escape hold\n", 2},
        Bad{"dump_nothing", "start\ndump\n", 2}, Bad{"ads_unknown", "ads sometimes\nstart\n", 1},
        Bad{"drag_one_target", "start\ndrag Box\n", 2}, Bad{"no_start", "seed 2\n\n", 3}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Scenario, ReadsSettingsCommandsAndComments) {
  std::istringstream in(
      "# a comment\nseed 7\nfps 30\nnetwork off\nstore level 3\nads never\nstart selection\n\n"
      "tap @levelBtn   # trailing comment\nnetwork on\ndrag Box 1.5,-2 0.3\n");
  Scenario s = parseScenario(in);
  EXPECT_EQ(s.seed, 7u);
  EXPECT_EQ(s.fps, 30);
  // The "network off" before start is a setting. The "network on" after it becomes a command and
  // leaves this value alone.
  EXPECT_FALSE(s.network);
  EXPECT_FALSE(s.adsReady);
  ASSERT_EQ(s.store.size(), 1u);
  EXPECT_EQ(s.store[0], (std::pair<std::string, int>{"level", 3}));
  EXPECT_EQ(s.startScene, "selection");
  ASSERT_EQ(s.commands.size(), 3u);
  EXPECT_EQ(s.commands[0].verb, "tap");
  EXPECT_EQ(s.commands[0].args, std::vector<std::string>{"@levelBtn"});
  EXPECT_EQ(s.commands[0].line, 9);
  EXPECT_EQ(s.commands[1].verb, "network");
  // Arguments are split at spaces, not commas, so the point "1.5,-2" stays in one piece.
  EXPECT_EQ(s.commands[2].args, (std::vector<std::string>{"Box", "1.5,-2", "0.3"}));
}

}  // namespace
}  // namespace gloop
