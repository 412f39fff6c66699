/*
 * Boots small scenes written as JSON through the engine fixture and checks what the loader makes
 * of them. Faulty scenes must leave the engine in its failed state with a message that is also
 * reported to the recorder, while good ones must give the described tree, parts and references.
 * The later cases follow scene changes: a request only marks the load, the frame's end carries it
 * out, and new scripts start in the frame after. That is why these cases run frames between a
 * request and what they expect of it. Script activity is read from the `calls()` log, which lives
 * outside the fixture and must be cleared where earlier entries would count.
 */
#include <gtest/gtest.h>

#include "platform/scene_builder.h"
#include "probe_scripts.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

// One broken scene and the part of the message that tells its fault. `what` also becomes the
// test's name, so it must differ from the others after its punctuation is turned into underscores.
struct Fault {
  const char* what;
  const char* scene;
  const char* expected;  // must appear in the message, with the file name
};

class SceneFaults : public ::testing::TestWithParam<Fault> {};

// A load fault is held by the engine and not thrown: boot() returns, and failed() and failure()
// tell the result. The recorder must have the very same text after "error ".
TEST_P(SceneFaults, AreRejectedWithAMessageNamingFileObjectAndFault) {
  EngineFixture f;
  registerProbes(f.scripts);
  f.addScene("broken", GetParam().scene);
  f.boot();
  ASSERT_TRUE(f.engine->failed());
  const std::string& msg = f.engine->failure();
  EXPECT_NE(msg.find("broken.json"), std::string::npos) << msg;
  EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
  EXPECT_TRUE(f.recorder.has("error " + msg));
}

// The scenes are kept small so that the expected fault is the one reported. A nested object is
// named by its path: the bad position on B, a child of A, is reported for "A/B". The two "refers
// to" cases cover a button's target and a script's field, which share one wording.
INSTANTIATE_TEST_SUITE_P(
    Authoring, SceneFaults,
    ::testing::Values(
        Fault{"bad json", R"({"objects": [ {"name": "A",, } ]})", "not valid JSON"},
        Fault{"unknown script", R"({"objects": [{"name": "Bowl", "scripts": [{"type": "Nope"}]}]})",
              "object \"Bowl\": unknown script type \"Nope\""},
        Fault{"unknown field",
              R"({"objects": [{"name": "Bowl", "scripts": [{"type": "Probe", "lable": "x"}]}]})",
              "object \"Bowl\": script \"Probe\" has no field \"lable\""},
        Fault{"unknown handler",
              R"({"objects": [{"name": "Play", "button": {"handler": "PlayBtn", "size": [1, 1]},
                               "scripts": [{"type": "Probe"}]}]})",
              "object \"Play\": button handler \"PlayBtn\" is not a method"},
        Fault{
            "handler target missing",
            R"({"objects": [{"name": "Play", "button": {"handler": "ping", "target": "Menu", "size": [1, 1]}}]})",
            "object \"Play\": refers to an object \"Menu\""},
        Fault{"missing reference",
              R"({"objects": [{"name": "Sel", "scripts": [{"type": "Probe", "other": "Loading"}]}]})",
              "object \"Sel\": refers to an object \"Loading\""},
        Fault{"malformed position",
              R"({"objects": [{"name": "A", "children": [{"name": "B", "pos": ["x", 1]}]}]})",
              "object \"A/B\": \"pos\" must be a number"},
        Fault{"wrong field type",
              R"({"objects": [{"name": "A", "scripts": [{"type": "Probe", "count": 1.5}]}]})",
              "\"Probe.count\" must be a whole number"},
        Fault{"unknown key", R"({"objects": [{"name": "A", "sprit": {}}]})", "unknown key \"sprit\""},
        Fault{"nameless object", R"({"objects": [{"pos": [0, 0]}]})", "an object has no \"name\""},
        Fault{"button with no hit area", R"({"objects": [{"name": "A", "button": {"handler": "ping"},
              "scripts": [{"type": "Probe"}]}]})",
              "needs a \"size\" or a collider"}),
    [](const auto& param) {
      // gtest takes only letters, digits and underscores in a parameter's name, so "bad json"
      // becomes "bad_json". The cast matters because isalnum is undefined for a negative char.
      std::string n = param.param.what;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(SceneLoading, BuildsTheTreeWithFieldsReferencesAndParts) {
  EngineFixture f;
  registerProbes(f.scripts);
  // The two references cross: the button on Ok points at Menu, which comes later in the file, and
  // Menu's script points back at Ok, a child of Panel. Neither can depend on the order of the
  // objects, nor on the target being at the top level.
  f.addScene("menu", R"(// comments are allowed
    {"objects": [
      {"name": "Panel", "pos": [1, 2], "rot": 90, "scale": 2, "tag": "ui", "children": [
        {"name": "Ok", "pos": [1, 0], "active": false,
         "sprite": {"image": "ok", "order": 7, "color": [1, 0, 0, 0.5], "clip": [0, 0, 0.5, 1]},
         "collider": {"size": [1, 1], "trigger": true},
         "button": {"handler": "pick", "target": "Menu", "arg": 3}}
      ]},
      {"name": "Menu", "scripts": [{"type": "Probe", "label": "hi", "count": 4, "speed": 2.5, "flag": true,
                                    "other": "Ok", "where": [1, 2, 3]}]}
    ]})");
  f.boot();
  ASSERT_FALSE(f.engine->failed()) << f.engine->failure();
  GameObject& ok = f.object("Ok");
  EXPECT_EQ(ok.parent(), &f.object("Panel"));
  // The link is checked from both ends, since parent() and findChild() could disagree.
  EXPECT_EQ(f.object("Panel").findChild("Ok"), &ok);
  EXPECT_EQ(f.object("Panel").tag(), "ui");
  // Ok is inactive from the start, and f.object() must find it all the same.
  EXPECT_FALSE(ok.activeSelf());
  // Parent at (1,2) turned 90 degrees and scaled 2: local (1,0) lands at (1,4).
  expectNear(ok.position(), {1, 4, 0});
  auto* sprite = ok.get<Sprite>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->order, 7);
  EXPECT_EQ(sprite->color, (Color{1, 0, 0, 0.5}));
  // The clip list is [0, 0, 0.5, 1], so its third number is the width. 0.5 and 2.5 are exact in
  // binary, which is why these values are compared without a tolerance.
  EXPECT_EQ(sprite->clip->w, 0.5);
  auto* probe = f.object("Menu").get<Probe>();
  EXPECT_EQ(probe->label, "hi");
  EXPECT_EQ(probe->count, 4);
  EXPECT_EQ(probe->speed, 2.5);
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->other, &ok);
  EXPECT_EQ(probe->where, (Vec3{1, 2, 3}));
  EXPECT_EQ(ok.get<TapButton>()->target, &f.object("Menu"));
  EXPECT_EQ(ok.get<TapButton>()->arg, 3);
}

// "box" differs from "Box" in case and from "box1" in length, so a match that ignores case or
// takes a prefix would find something here. "Box " shows that spaces are not trimmed.
TEST(SceneLoading, NamesAreExactAndCaseSensitive) {
  EngineFixture f;
  f.addScene("s", R"({"objects": [{"name": "Box"}, {"name": "box1"}]})");
  f.boot();
  EXPECT_NE(f.engine->find("Box"), nullptr);
  EXPECT_EQ(f.engine->find("box"), nullptr);
  EXPECT_EQ(f.engine->find("Box "), nullptr);
  EXPECT_NE(f.engine->find("box1"), nullptr);
}

TEST(SceneLoading, ALoadRequestTakesEffectAfterTheHandlerAndTheFrame) {
  EngineFixture f;
  registerProbes(f.scripts);
  f.addScene("first", R"({"objects": [{"name": "A", "scripts": [{"type": "Probe", "label": "second"}]}]})");
  f.addScene("second", R"({"objects": [{"name": "B", "scripts": [{"type": "Probe"}]}]})");
  f.boot();
  // One frame lets A start first; clearing the log then leaves only what follows the request.
  f.frames(1);
  calls().clear();
  f.object("A").get<Probe>()->leave();
  // Right after the request the old scene is still current, and the log line shows that the
  // handler ran on to its end.
  EXPECT_EQ(f.engine->sceneName(), "first");
  EXPECT_EQ(calls(), (std::vector<std::string>{"A: after load request"}));
  f.frames(1);  // the load takes effect at the end of this frame
  EXPECT_EQ(f.engine->sceneName(), "second");
  EXPECT_EQ(f.engine->find("A"), nullptr);
  EXPECT_TRUE(f.recorder.has("scene second"));
  // A is disabled as its scene goes, but B has not started yet: its start belongs to the next
  // frame.
  EXPECT_EQ(calls(), (std::vector<std::string>{"A: after load request", "A: disable"}));
  f.frames(1);
  EXPECT_EQ(calls().back(), "B: start");
}

TEST(SceneLoading, BuildIndexZeroIsTheFirstOfTheBuildList) {
  EngineFixture f;
  f.addScene("mainmenu", R"({"objects": []})");
  f.addScene("selection", R"({"objects": []})");
  // Booting into the second scene makes the load of index 0 visible; from "mainmenu" the last
  // check would hold even if nothing loaded.
  f.boot("selection");
  EXPECT_EQ(f.engine->sceneName(), "selection");
  f.engine->loadScene(0);
  f.frames(1);
  EXPECT_EQ(f.engine->sceneName(), "mainmenu");
}

TEST(SceneLoading, KeptObjectsSurviveLoadsAndASecondCopyRemovesItself) {
  // The log outlives the fixture, so a "Music: start" left by an earlier test in this process
  // would spoil the count at the end.
  calls().clear();
  EngineFixture f;
  registerProbes(f.scripts);
  const char* menu = R"({"objects": [
      {"name": "Music", "keep": "music", "audio": {"clip": "tune", "loop": true, "playOnStart": true},
       "scripts": [{"type": "Probe"}]},
      {"name": "Title"}]})";
  f.addScene("menu", menu);
  f.addScene("other", R"({"objects": [{"name": "Thing"}]})");
  f.boot();
  f.frames(1);
  GameObject* music = f.engine->find("Music");
  ASSERT_NE(music, nullptr);
  f.engine->loadScene("other");
  // Two frames: the first ends with the load, the second lets the new scene's scripts start.
  f.frames(2);
  // The address is compared, not just the name: the object must be the same one, not a fresh copy
  // from the scene file. Title has no "keep" and goes with its scene.
  EXPECT_EQ(f.engine->find("Music"), music);
  EXPECT_EQ(f.engine->find("Title"), nullptr);
  f.engine->loadScene("menu");
  // This second frame is when a surviving copy of Music would start and be counted below.
  f.frames(2);
  EXPECT_EQ(f.engine->find("Music"), music);
  int musicObjects = 0;
  // The comparison adds 1 for each match, so a copy hidden behind the first result of find() would
  // still show.
  for (GameObject* o : f.engine->objects()) musicObjects += o->name() == "Music";
  EXPECT_EQ(musicObjects, 1);
  // The copy never started: the tune was started once.
  EXPECT_EQ(f.recorder.count("sound Music on"), 1);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "Music: start"), 1);
}

}  // namespace
}  // namespace gloop::testing
