#include <gtest/gtest.h>

#include "probe_scripts.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    registerProbes(f.scripts);
    f.addScene("empty", R"({"objects": []})");
    f.boot();
  }
  GameObject& box(const std::string& name, Vec2 at, int order, bool trigger = false, Vec2 size = {1, 1}) {
    GameObject& o = f.make(name);
    o.setPosition({at.x, at.y, 0});
    o.add<Sprite>()->order = order;
    auto* c = o.add<BoxCollider>();
    c->size = size;
    c->trigger = trigger;
    return o;
  }
  EngineFixture f;
};

TEST_F(EngineTest, ARuntimeComponentStartsAtOnceAndARemovedOneGetsNoFurtherCalls) {
  GameObject& o = f.make("Thing");
  auto* p = o.add<Probe>();
  EXPECT_EQ(calls(), (std::vector<std::string>{"Thing: start"}));
  f.frames(3);
  EXPECT_EQ(p->updates, 3);
  o.remove(p);
  EXPECT_EQ(calls().back(), "Thing: disable");
  f.frames(2);  // freed at the end of the frame; nothing else reaches it
  EXPECT_EQ(o.get<Probe>(), nullptr);
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(EngineTest, AComponentOnAnInactiveObjectStartsWhenTheObjectComesOn) {
  GameObject& o = f.make("Panel");
  o.setActive(false);
  auto* p = o.add<Probe>();
  f.frames(2);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(p->updates, 0);
  o.setActive(true);
  f.frames(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"Panel: start"}));
  o.setActive(false);
  o.setActive(true);
  EXPECT_EQ(calls(), (std::vector<std::string>{"Panel: start", "Panel: disable", "Panel: enable"}));
}

TEST_F(EngineTest, DelayedCallsRunOnTimeAndEndWithTheirScript) {
  GameObject& o = f.make("A");
  auto* p = o.add<Probe>();
  f.engine->schedule(
      *p, 4.0, [p] { p->ping(); }, false);
  f.seconds(3.99);
  EXPECT_EQ(calls().size(), 1u);
  f.frames(1);
  EXPECT_EQ(calls().back(), "A: ping");

  GameObject& b = f.make("B");
  auto* q = b.add<Probe>();
  f.engine->schedule(
      *q, 1.0, [q] { q->ping(); }, false);
  b.remove(q);
  f.seconds(2);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "B: ping"), 0);
}

TEST_F(EngineTest, RoutineStepsStopWhenTheirObjectIsSwitchedOff) {
  GameObject& o = f.make("Blink");
  auto* p = o.add<Probe>();
  f.engine->schedule(
      *p, 0.5, [p] { p->ping(); }, true);
  o.setActive(false);
  f.seconds(1);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "Blink: ping"), 0);
}

TEST_F(EngineTest, APressGoesToTheTopmostTakerAndATriggerNeverSwallowsIt) {
  GameObject& low = box("Low", {0, 0}, 1);
  low.add<Grabber>();
  GameObject& high = box("High", {0.2, 0}, 5);
  high.add<Grabber>();
  box("Bowl", {0, 0}, 9, true, {3, 3});  // on top, takes no presses
  f.tap({0.1, 0});
  EXPECT_EQ(calls(), (std::vector<std::string>{"High: press", "High: release"}));
  calls().clear();
  f.tap({-0.4, 0});  // only Low is under the pointer here
  EXPECT_EQ(calls(), (std::vector<std::string>{"Low: press", "Low: release"}));
}

TEST_F(EngineTest, AChildsColliderPressesItsNearestTakingParent) {
  GameObject& beater = f.make("beater");
  beater.add<Grabber>();
  GameObject& whisk = box("beaterani", {1, 1}, 2);
  whisk.setParent(&beater, true);
  f.tap({1, 1});
  EXPECT_EQ(calls(), (std::vector<std::string>{"beater: press", "beater: release"}));
}

TEST_F(EngineTest, DragRunsEveryHeldFrameAndARemovedTakerGetsNoRelease) {
  GameObject& item = box("Item", {0, 0}, 1);
  auto* g = item.add<Grabber>();
  f.press({0, 0});
  f.moveTo({1, 0});
  f.moveTo({2, 0});
  EXPECT_EQ(g->drags, 2);
  item.remove(g);
  f.release({2, 0});
  EXPECT_EQ(calls(), (std::vector<std::string>{"Item: press"}));
}

TEST_F(EngineTest, ATakerAddedToTheHeldItemIsPressedByTheFingerStillOnIt) {
  GameObject& item = box("Spoon", {0, 0}, 1);
  item.add<Grabber>();
  f.press({0, 0});
  item.remove(item.get<Grabber>());  // dropped into a trigger: the finger stays down
  f.frames(1);
  auto* again = item.add<Grabber>();  // draggable again while still held
  f.moveTo({1, 0});
  f.moveTo({2, 0});
  f.release({2, 0});
  EXPECT_EQ(calls(), (std::vector<std::string>{"Spoon: press", "Spoon: press", "Spoon: release"}));
  EXPECT_EQ(again->drags, 2);  // pressed and dragged on the first move, as the finger goes
  // Added after the finger is up: nothing presses it.
  calls().clear();
  item.remove(again);
  f.frames(1);
  item.add<Grabber>();
  f.frames(2);
  EXPECT_TRUE(calls().empty());
}

TEST_F(EngineTest, ABackGestureHoldsEscapeLongEnoughToBeSeenHeld) {
  Input& in = f.engine->input();
  // Down and up before one frame (what a page gets from its back gesture): never seen held.
  in.keyDown(Key::Escape);
  in.keyUp(Key::Escape);
  EXPECT_FALSE(in.keyHeld(Key::Escape));
  f.frames(1);
  in.back(Key::Escape);
  EXPECT_TRUE(in.keyPressedThisFrame(Key::Escape));
  int heldFrames = 0;
  for (int i = 0; i < 60; ++i) {
    if (in.keyHeld(Key::Escape)) ++heldFrames;
    f.frames(1);
  }
  EXPECT_EQ(heldFrames, 30);  // 0.5 s at 60 frames a second
  EXPECT_FALSE(in.keyPressedThisFrame(Key::Escape));
  // A second gesture while the first still holds is a press of its own.
  in.back(Key::Escape);
  f.frames(10);
  in.back(Key::Escape);
  EXPECT_TRUE(in.keyPressedThisFrame(Key::Escape));
}

TEST_F(EngineTest, WithMultiTouchOffASecondFingerIsIgnored) {
  GameObject& a = box("A", {0, 0}, 1);
  a.add<Grabber>();
  GameObject& b = box("B", {3, 0}, 1);
  b.add<Grabber>();
  f.engine->setMultiTouch(false);
  f.engine->input().pointerDown(0, {0, 0});
  f.frames(1);
  f.engine->input().pointerDown(1, {3, 0});
  f.frames(1);
  f.engine->input().pointerUp(1, {3, 0});
  f.frames(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"A: press"}));
  f.engine->input().pointerUp(0, {0, 0});
  f.frames(1);
  EXPECT_EQ(calls().back(), "A: release");
}

TEST_F(EngineTest, ATapButtonCallsItsHandlerWithItsArgumentOnlyWhenOn) {
  GameObject& menu = f.make("Menu");
  menu.add<Probe>();
  GameObject& btn = box("Floor", {0, 0}, 1);
  auto* b = btn.add<TapButton>();
  b->handler = "pick";
  b->target = &menu;
  b->arg = 2;
  f.tap({0, 0});
  b->setEnabled(false);
  f.tap({0, 0});
  EXPECT_EQ(calls(), (std::vector<std::string>{"Menu: start", "Menu: pick 2"}));
}

TEST_F(EngineTest, TriggersReportEachBoxThatStartsToOverlapAndAgainAfterOffOn) {
  GameObject& bowl = box("Box", {0, 0}, 1, true, {2, 2});
  bowl.add<Probe>();
  GameObject& item = box("Box1", {5, 0}, 1);
  f.frames(1);
  item.setPosition({0.5, 0, 0});
  f.frames(3);
  EXPECT_EQ(calls(), (std::vector<std::string>{"Box: start", "Box: enter Box1"}));
  item.get<BoxCollider>()->setEnabled(false);
  f.frames(1);
  item.get<BoxCollider>()->setEnabled(true);
  f.frames(1);
  EXPECT_EQ(calls().back(), "Box: enter Box1");
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "Box: enter Box1"), 2);
}

TEST_F(EngineTest, CollidersFollowRotationAndScale) {
  GameObject& bowl = box("Box", {0, 0}, 1, true, {1, 1});
  bowl.add<Probe>();
  GameObject& stick = box("Stick", {1.6, 0}, 1, false, {1, 0.2});
  f.frames(1);
  EXPECT_EQ(calls().size(), 1u);   // apart
  stick.setLocalScale({3, 1, 1});  // now reaches into the bowl
  f.frames(1);
  EXPECT_EQ(calls().back(), "Box: enter Stick");
  GameObject& bar = box("Bar", {0, 1.3}, 1, false, {0.2, 1});
  f.frames(1);
  EXPECT_NE(calls().back(), "Box: enter Bar");
  bar.setLocalEuler({0, 0, 90});
  bar.setLocalScale({1, 3, 1});  // lies along x at y = 1.3: still apart
  f.frames(1);
  EXPECT_NE(calls().back(), "Box: enter Bar");
  bar.setPosition({0, 0.55, 0});
  f.frames(1);
  EXPECT_EQ(calls().back(), "Box: enter Bar");
}

TEST_F(EngineTest, WorldAndLocalTransformsAgree) {
  GameObject& parent = f.make("P");
  parent.setPosition({2, 1, 0});
  parent.setLocalEuler({0, 0, 90});
  parent.setLocalScale({2, 2, 1});
  GameObject& child = f.make("C", &parent);
  child.setPosition({0, 0, 0});
  expectNear(child.localPosition(), {-0.5, 1, 0});
  expectNear(child.position(), {0, 0, 0});
  child.setEuler({0, 0, 30});
  EXPECT_NEAR(child.localEuler().z, -60, 1e-9);
  EXPECT_NEAR(child.right().x, std::cos(30 * Affine::kDegToRad), 1e-9);
}

TEST_F(EngineTest, RandomNumbersRepeatForTheSameSeed) {
  EngineFixture a(7), b(7), c(8);
  std::vector<double> ra, rb, rc;
  for (int i = 0; i < 5; ++i) {
    ra.push_back(a.engine->random01());
    rb.push_back(b.engine->random01());
    rc.push_back(c.engine->random01());
  }
  EXPECT_EQ(ra, rb);
  EXPECT_NE(ra, rc);
  for (double v : ra) EXPECT_TRUE(v >= 0 && v <= 1);
}

}  // namespace
}  // namespace gloop::testing

namespace gloop::testing {
namespace {

class Thrower : public ScriptOf<Thrower> {
 public:
  static constexpr std::string_view kType = "Thrower";
  void update() override { throw std::runtime_error("no object \"Arrow\""); }
};

TEST(EngineFaults, AScriptThatThrowsStopsTheRunWithAnErrorNamingTheScene) {
  EngineFixture f;
  f.scripts.add<Thrower>();
  f.addScene("floorslim", R"({"objects": [{"name": "FloorSlime", "scripts": [{"type": "Thrower"}]}]})");
  f.boot();
  f.frames(3);
  EXPECT_TRUE(f.engine->failed());
  EXPECT_EQ(f.recorder.count("error scene \"floorslim\": no object \"Arrow\""), 1);
}

}  // namespace
}  // namespace gloop::testing

namespace gloop::testing {
namespace {

TEST(Animators, AnAuthoredOffAnimatorSwitchedOnPlaysItsClip) {
  EngineFixture f;
  f.addScene("s", R"({"objects": [{"name": "Play", "sprite": {"image": "a"},
      "animator": {"clip": ["a", "b"], "fps": 10, "enabled": false}}]})");
  f.boot();
  auto* anim = f.object("Play").get<Animator>();
  EXPECT_FALSE(anim->animating());
  anim->setEnabled(true);  // before the scene's first frame
  f.seconds(0.15);
  EXPECT_TRUE(anim->animating());
  EXPECT_EQ(f.object("Play").get<Sprite>()->frame, "b");
  anim->stop();
  EXPECT_FALSE(anim->animating());
}

}  // namespace
}  // namespace gloop::testing
