// The Next button of each recipe: the unlock rule and the scene it leads to,
// for every stored level. Plays the real scene files.
#include <fstream>
#include <sstream>

#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

// Reads a recipe's scene from the source tree, so the test follows the file as it is edited. A
// file that does not open gives an empty string.
std::string sceneText(const std::string& name) {
  std::ifstream in(std::string(GLOOP_SOURCE_DIR) + "/assets/scenes/" + name + ".json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Case {
  const char* scene;
  const char* manager;
  int level;     // stored before the scene starts (0: absent)
  int expected;  // stored after Next
  const char* next;
};

class NextButton : public ::testing::TestWithParam<Case> {};

// Each case boots the recipe at a stored level, calls the manager's "nextbtn" by name as a button
// would, and checks the level and the scene after one frame.
TEST_P(NextButton, RaisesOnlyTheExactPreviousLevelAndLoadsTheNextScene) {
  const Case& c = GetParam();
  EngineFixture f;
  f.addScene(std::string(kProcessScene), "{\"objects\": []}");
  f.addScene(c.scene, sceneText(c.scene));
  // The button's load needs its target to exist, so each possible one is added as an empty scene.
  for (const char* other : {"selection", "coconutfreezing", "mixing"})
    if (std::string(other) != c.scene) f.addScene(other, "{\"objects\": []}");
  // Level 0 is left unstored, so that case also shows that a missing level reads as 0 and stays
  // so.
  if (c.level) f.store.set("level", c.level);
  f.boot(std::string(c.scene));
  f.frames(2);
  ASSERT_FALSE(f.engine->failed()) << f.engine->failure();
  // The script type equals the scene's name except for "coconutslim", whose type is "coconut".
  // Comparing with a std::string compares the text and not the pointers.
  auto* manager = dynamic_cast<Script*>(
      f.object(c.manager).getByType(c.scene == std::string("coconutslim") ? "coconut" : c.scene));
  ASSERT_NE(manager, nullptr);
  // Drops what booting recorded, so a "store level" entry found below comes from the button.
  f.recorder.clear();
  ASSERT_TRUE(manager->call("nextbtn"));
  // The scene changes at the end of this frame, not inside the call.
  f.frames(1);
  EXPECT_EQ(f.store.get("level"), c.expected);
  EXPECT_EQ(f.engine->sceneName(), c.next);
  // An unchanged level must not be written at all, not even with the same value.
  if (c.expected == c.level) {
    EXPECT_TRUE(f.recorder.with("store level").empty());
  }
}

// Only two rows raise the level: floorslim from 1 to 2 and clearglue from 3 to 4. Their other rows
// lie below or above that level and must stay put, so finishing an earlier recipe again does not
// lower a 4 to a 2.
INSTANTIATE_TEST_SUITE_P(Recipes, NextButton,
                         ::testing::Values(Case{"floorslim", "FloorSlime", 1, 2, "selection"},
                                           Case{"floorslim", "FloorSlime", 0, 0, "selection"},
                                           Case{"floorslim", "FloorSlime", 2, 2, "selection"},
                                           Case{"floorslim", "FloorSlime", 3, 3, "selection"},
                                           Case{"floorslim", "FloorSlime", 4, 4, "selection"},
                                           Case{"clearglue", "ClearGlue", 3, 4, "selection"},
                                           Case{"clearglue", "ClearGlue", 1, 1, "selection"},
                                           Case{"clearglue", "ClearGlue", 2, 2, "selection"},
                                           Case{"clearglue", "ClearGlue", 4, 4, "selection"},
                                           Case{"coconutslim", "CoconutSlim", 2, 2, "coconutfreezing"},
                                           Case{"coconutslim", "CoconutSlim", 1, 1, "coconutfreezing"},
                                           Case{"detergentslim", "DetergentSlim", 4, 4, "mixing"},
                                           Case{"detergentslim", "DetergentSlim", 3, 3, "mixing"}));

}  // namespace
}  // namespace gloop::testing
