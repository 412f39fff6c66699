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

// Reaches everything the right way: a bottle and the star through its refs (the
// star's script by type), a bowl by tag, its own delayed call, a completion on
// the star, the kept music, and a lid only some scenes have.
class Pourer : public ScriptOf<Pourer> {
 public:
  static constexpr std::string_view kType = "Pourer";
  static void describe(Describe<Pourer>& d) {
    d.method("stop", &Pourer::stop)
        .ref(&Pourer::bottle)
        .ref(&Pourer::star)
        .ref(&Pourer::music)
        .ref(&Pourer::lid)
        .reachesTag("Bowl")
        .calls("Star", "spun");
  }
  void start() override { invoke(&Pourer::stop, 0.5); }
  void stop() {
    calls().push_back("stop " + bottle->name() + (lid ? " with a lid" : ""));
    star->spun();
  }
  Ref<> bottle{"Bottle"};
  Ref<Star> star{"Star"};
  Ref<> music{"Music"};
  OptionalRef<> lid{"Lid"};
};

// Each with one misspelt name in what it declares.
class SpinTypo : public ScriptOf<SpinTypo> {
 public:
  static constexpr std::string_view kType = "SpinTypo";
  static void describe(Describe<SpinTypo>& d) { d.calls("Star", "spinned"); }
};

// Made draggable at run time: its ref is its adder's to declare.
class Handle : public ScriptOf<Handle> {
 public:
  static constexpr std::string_view kType = "Handle";
  static void describe(Describe<Handle>& d) { d.ref(&Handle::grip); }
  void start() override { calls().push_back("handle on " + grip.object().name()); }
  Ref<> grip{"Grip"};
};
class HandleAdder : public ScriptOf<HandleAdder> {
 public:
  static constexpr std::string_view kType = "HandleAdder";
  static void describe(Describe<HandleAdder>& d) { d.adds<Handle>(); }
  void start() override { gameObject().add<Handle>(); }
};

void registerAll(ScriptRegistry& r) {
  r.add<Star>();
  r.add<Pourer>();
  r.add<SpinTypo>();
  r.add<HandleAdder>();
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
  EXPECT_EQ(calls(), (std::vector<std::string>{"stop Bottle", "spun"}));
}

// A ref points at the scene's own object before a kept one of the same name, and
// an optional one that the scene has is filled.
TEST(SceneNames, RefsFindWhatFindWouldFind) {
  EngineFixture f;
  registerAll(f.scripts);
  f.addScene(std::string(kProcessScene),
             R"({"objects": [{"name": "Music", "keep": "Music"}, {"name": "Bottle", "keep": "Old"}]})");
  f.addScene("pour", R"({"objects": [
    {"name": "Pourer", "scripts": [{"type": "Pourer"}]}, {"name": "Bottle", "tag": "Mine"},
    {"name": "Dish", "tag": "Bowl"}, {"name": "Lid"},
    {"name": "Star", "scripts": [{"type": "Star"}]}]})");
  calls().clear();
  f.boot();
  ASSERT_FALSE(f.engine->failed()) << f.engine->failure();
  const Pourer& p = *f.object("Pourer").get<Pourer>();
  EXPECT_EQ(p.bottle.object().tag(), "Mine");
  EXPECT_EQ(&p.music.object(), f.engine->keeper("Music"));
  f.seconds(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"stop Bottle with a lid", "spun"}));
}

// A script added at run time gets its refs then; what it names is checked with
// its adder's scene.
TEST(SceneNames, AnAddedScriptsRefsAreItsAddersToDeclare) {
  for (bool withGrip : {true, false}) {
    EngineFixture f;
    registerAll(f.scripts);
    f.addScene(std::string(kProcessScene), kKept);
    f.addScene("tool", std::string(R"({"objects": [{"name": "Tool", "scripts": [{"type": "HandleAdder"}]})") +
                           (withGrip ? R"(, {"name": "Grip"})" : "") + "]}");
    calls().clear();
    f.boot();
    if (withGrip) {
      ASSERT_FALSE(f.engine->failed()) << f.engine->failure();
      f.frames(1);
      EXPECT_EQ(calls(), (std::vector<std::string>{"handle on Grip"}));
    } else {
      EXPECT_EQ(
          f.engine->failure(),
          "tool.json: object \"Tool\": HandleAdder reaches an object \"Grip\" that the scene does not have");
    }
  }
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
       R"({"objects": [{"name": "Box", "children": [{"name": "Spinner", "scripts": [{"type": "SpinTypo"}]}]},
                       {"name": "Star"}]})",
       "broken.json: object \"Box/Spinner\": SpinTypo calls \"spinned\" on \"Star\", which no script there "
       "has"},
      {"a ref to an object without the part it names",
       R"({"objects": [{"name": "Pourer", "scripts": [{"type": "Pourer"}]},
                       {"name": "Bottle"}, {"name": "Dish", "tag": "Bowl"}, {"name": "Star"}]})",
       "broken.json: object \"Pourer\": Pourer needs \"Star\" to have a Star"},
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
