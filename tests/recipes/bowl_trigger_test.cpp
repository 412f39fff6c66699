// The bowl trigger scripts react only on the bowl's own box `Box`: carried by
// any other object they just hide the hint arrow. Checked for each of the four
// scripts with the whisk entering, on a box named "Box" and one named "Bowl".
#include <string>
#include <utility>

#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

struct Case {
  const char* script;
  const char* praise;  // of the beater case
};

// The whisk waits to the right of the bowl; the test moves it in.
constexpr const char* kScene = R"({"objects": [
  {"name": "Arrow", "sprite": {"image": "hint_arrow", "color": [1, 1, 1, 1]}},
  {"name": "BOWL", "pos": [0, 0], "collider": {"size": [2, 2], "trigger": true}, "scripts": [{"type": "SCRIPT"}]},
  {"name": "beater", "pos": [5, 0], "sprite": {"image": "rc_beater"},
   "children": [{"name": "beaterani", "collider": {"size": [0.5, 0.5]}}]},
  {"name": "PRAISE", "audio": {"clip": "PRAISE"}}
]})";

std::string bowlScene(const Case& c, const std::string& bowlName) {
  std::string text = kScene;
  for (auto [key, value] :
       {std::pair<std::string, std::string>{"BOWL", bowlName}, {"SCRIPT", c.script}, {"PRAISE", c.praise}})
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
  return text;
}

class BowlTriggerName : public ::testing::TestWithParam<Case> {};

TEST_P(BowlTriggerName, OnlyTheBoxNamedBoxRunsItsCasesAnyOtherOnlyHidesTheArrow) {
  const Case& c = GetParam();
  for (const std::string bowl : {"Box", "Bowl"}) {
    SCOPED_TRACE(bowl);
    EngineFixture f;
    f.addScene(std::string(kProcessScene), "{\"objects\": []}");
    f.addScene("bowl", bowlScene(c, bowl));
    f.boot(std::string("bowl"));
    f.frames(2);
    ASSERT_FALSE(f.engine->failed()) << f.engine->failure();

    f.object("beater").setPosition({0, 0, 0});
    f.frames(1);
    bool isBox = bowl == "Box";
    EXPECT_EQ(f.recorder.has(std::string("sound ") + c.praise + " on"), isBox);
    EXPECT_EQ(f.object("beaterani").get<BoxCollider>()->enabled(), !isBox);
    // The beater case shows the arrow again; elsewhere the entry hid it.
    EXPECT_EQ(f.object("Arrow").get<Sprite>()->color, isBox ? Color::shown() : Color::hidden());
  }
}

INSTANTIATE_TEST_SUITE_P(Recipes, BowlTriggerName,
                         ::testing::Values(Case{"clearpouring", "nicework"},
                                           Case{"CoconutPouring", "nicework"},
                                           Case{"detergentpouring", "goodwork"},
                                           Case{"FloorslimPouring", "goodwork"}),
                         [](const auto& p) { return std::string(p.param.script); });

}  // namespace
}  // namespace gloop::testing
