// The spoon's dip in the floor slime scene praises the child with one of five
// voices, drawn at random. Played through the scenario runner on the built
// scene, once per seed: exactly one voice per dip, and over the seeds every
// voice turns up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/register.h"
#include "tools/scenario/runner.h"
#include "tools/scenario/scenario.h"

namespace gloop::testing {
namespace {

constexpr std::array<const char*, 5> kPraise{"amazing", "hurrah", "rbest", "goodwork", "nicework"};

// Oil and water poured, then the spoon dipped; `dump` lines mark the dip.
constexpr const char* kToTheDip = R"(
start floorslim
wait 1.6
drag botel Box 0.5
wait 7.8
drag water Box 0.5
wait 7.9
dump Spoon
press Spoon
move floor 0.4
release
wait 0.3
dump floor
)";

// The praise voices played between the two dumps.
std::vector<std::string> praiseAtDip(unsigned seed) {
  std::istringstream text("seed " + std::to_string(seed) + "\n" + kToTheDip);
  Scenario scenario = parseScenario(text);
  SessionOptions options;
  options.assetsDir = std::string(GLOOP_BINARY_DIR) + "/assets";
  std::ostringstream out;
  ScenarioRunner runner(scenario, options, gloopGame(), out);
  EXPECT_EQ(runner.run(), 0) << out.str();

  std::vector<std::string> voices;
  bool inDip = false;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    if (line.find(R"("dump":"Spoon")") != std::string::npos) inDip = true;
    if (line.find(R"("dump":"floor")") != std::string::npos) {
      EXPECT_NE(line.find(R"("collider":false)"), std::string::npos) << "the spoon did not dip: " << line;
      inDip = false;
    }
    if (!inDip || line.find(R"("play":true)") == std::string::npos) continue;
    for (const char* voice : kPraise)
      if (line.find(std::string(R"("sound":")") + voice + '"') != std::string::npos) voices.push_back(voice);
  }
  return voices;
}

TEST(FloorDip, PlaysExactlyOneOfTheFivePraiseVoicesAndOverSeedsAllOfThem) {
  std::set<std::string> heard;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::vector<std::string> voices = praiseAtDip(seed);
    ASSERT_EQ(voices.size(), 1u) << "seed " << seed;
    heard.insert(voices.front());
  }
  EXPECT_EQ(heard.size(), kPraise.size());
}

}  // namespace
}  // namespace gloop::testing
