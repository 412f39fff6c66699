// What scripts reach by name is checked when their scene loads.
#include <gtest/gtest.h>

#include "platform/scene_library.h"
#include "probe_scripts.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

// A star that says when its spin is over.
class Star : public ScriptOf<Star> {
 public:
  static constexpr std::string_view kType = "Star";
  static void describe(Describe<Star>& d) { d.method("spun", &Star::spun); }
  void spun() { calls().push_back("spun"); }
};

// Reaches everything the right way: a bottle, a bowl by tag, its own delayed
// call, a completion on the star, and the kept music.
class Pourer : public ScriptOf<Pourer> {
 public:
  static constexpr std::string_view kType = "Pourer";
  static void describe(Describe<Pourer>& d) {
    d.method("stop", &Pourer::stop)
        .reaches({"Bottle", "Music"})
        .reachesTag("Bowl")
        .invokes({"stop"})
        .calls("Star", "spun");
  }
  void start() override { invoke("stop", 0.5); }
  void stop() {
    calls().push_back("stop");
    find("Star")->get<Star>()->call("spun");
  }
};

// Each with one misspelt name in what it declares.
class SpinTypo : public ScriptOf<SpinTypo> {
 public:
  static constexpr std::string_view kType = "SpinTypo";
  static void describe(Describe<SpinTypo>& d) { d.calls("Star", "spinned"); }
};
class DelayTypo : public ScriptOf<DelayTypo> {
 public:
  static constexpr std::string_view kType = "DelayTypo";
  static void describe(Describe<DelayTypo>& d) { d.method("stop", &DelayTypo::stop).invokes({"stpo"}); }
  void stop() {}
};

void registerAll(ScriptRegistry& r) {
  r.add<Star>();
  r.add<Pourer>();
  r.add<SpinTypo>();
  r.add<DelayTypo>();
}

constexpr const char* kKept = R"({"objects": [{"name": "Music", "keep": "Music"}]})";

TEST(SceneNames, WhatIsDeclaredAndPresentLoadsAndRuns) {
  EngineFixture f;
  registerAll(f.scripts);
  f.addScene(std::string(kProcessScene), kKept);
  f.addScene("pour", R"({"objects": [
    {"name": "Pourer", "scripts": [{"type": "Pourer"}]},
    {"name": "Bottle"}, {"name": "Dish", "tag": "Bowl"},
    {"name": "Star", "scripts": [{"type": "Star"}]}]})");
  calls().clear();
  f.boot();
  ASSERT_FALSE(f.engine->failed()) << f.engine->failure();
  f.seconds(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"stop", "spun"}));
}

struct NameFault {
  const char* kind;
  const char* scene;
  const char* expected;
};

TEST(SceneNames, AFaultFailsTheLoadNamingFileObjectAndName) {
  const NameFault faults[] = {
      {"misspelt tween callback",
       R"({"objects": [{"name": "Spinner", "scripts": [{"type": "SpinTypo"}]},
                       {"name": "Star", "scripts": [{"type": "Star"}]}]})",
       "broken.json: object \"Spinner\": SpinTypo calls \"spinned\" on \"Star\", which no script there has"},
      {"tween callback on an object without it",
       R"({"objects": [{"name": "Pourer", "scripts": [{"type": "Pourer"}]},
                       {"name": "Bottle"}, {"name": "Dish", "tag": "Bowl"}, {"name": "Star"}]})",
       "broken.json: object \"Pourer\": Pourer calls \"spun\" on \"Star\", which no script there has"},
      {"misspelt delayed call",
       R"({"objects": [{"name": "Box", "children": [{"name": "Lid", "scripts": [{"type": "DelayTypo"}]}]}]})",
       "broken.json: object \"Box/Lid\": DelayTypo calls \"stpo\" later, which is not one of its methods"},
      {"misspelt object name",
       R"({"objects": [{"name": "Pourer", "scripts": [{"type": "Pourer"}]},
                       {"name": "Botle"}, {"name": "Dish", "tag": "Bowl"},
                       {"name": "Star", "scripts": [{"type": "Star"}]}]})",
       "broken.json: object \"Pourer\": Pourer reaches an object \"Bottle\" that the scene does not have"},
      {"missing tag",
       R"({"objects": [{"name": "Pourer", "scripts": [{"type": "Pourer"}]},
                       {"name": "Bottle"}, {"name": "Dish", "tag": "Bowls"},
                       {"name": "Star", "scripts": [{"type": "Star"}]}]})",
       "broken.json: object \"Pourer\": Pourer reaches the tag \"Bowl\" that no object of the scene has"},
  };
  for (const NameFault& c : faults) {
    EngineFixture f;
    registerAll(f.scripts);
    f.addScene(std::string(kProcessScene), kKept);
    f.addScene("broken", c.scene);
    calls().clear();
    f.boot();
    ASSERT_TRUE(f.engine->failed()) << c.kind;
    EXPECT_EQ(f.engine->failure(), c.expected) << c.kind;
    EXPECT_TRUE(f.recorder.has("error " + std::string(c.expected))) << c.kind;
    f.seconds(1);
    EXPECT_TRUE(calls().empty()) << c.kind << ": nothing of the scene runs";
  }
}

TEST(ScriptRegistry, ANameRegisteredTwiceIsAnError) {
  ScriptRegistry r;
  r.add<Star>();
  try {
    r.add<Star>();
    FAIL() << "the second registration was taken";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "the script class \"Star\" is registered twice");
  }
  EXPECT_EQ(r.find("Star"), &Star::info());
}

}  // namespace
}  // namespace gloop::testing
