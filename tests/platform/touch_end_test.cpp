// Every way a touch can end ends the press, one finger drives the game, and a
// full-screen card never keeps a finger held: the touches go in as a backend
// hands them over (CardGate), one frame at a time.
#include <gtest/gtest.h>

#include <functional>

#include "platform/card_gate.h"
#include "probe_scripts.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

class TouchEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    registerProbes(f.scripts);
    f.addScene("empty", R"({"objects": []})");
    f.boot();
    f.engine->setMultiTouch(false);  // as the game plays
    for (auto [name, x] : {std::pair{"A", -3.0}, {"B", 0.0}, {"C", 3.0}}) {
      GameObject& o = f.make(name);
      o.setPosition({x, 0, 0});
      o.add<Sprite>()->order = 1;
      o.add<BoxCollider>()->size = {1, 1};
      o.add<Grabber>();
    }
  }
  void touch(CardGate::Kind kind, int finger, Vec2 at) {
    gate.pointer(kind, finger, at, f.engine->input(), f.sdk.get());
  }
  void down(int finger, Vec2 at) { touch(CardGate::Kind::Down, finger, at); }
  void up(int finger, Vec2 at) { touch(CardGate::Kind::Up, finger, at); }
  void tap(int finger, Vec2 at) {
    down(finger, at);
    f.frames(1);
    up(finger, at);
    f.frames(1);
  }
  // The stand-in SDK with an interstitial loaded, shown at once.
  void showCard() {
    f.sdk->initialise(true, [] {});
    f.seconds(1);
    f.sdk->loadInterstitial("test-inter-1", {}, {});
    f.seconds(1);
    ASSERT_TRUE(f.sdk->interstitialReady());
    f.sdk->showInterstitial();
    ASSERT_TRUE(f.sdk->interstitialVisible());
  }
  EngineFixture f;
  CardGate gate;
};

TEST_F(TouchEnd, APressTheCardComesOverEndsAndEveryLaterTouchPlays) {
  down(1, {-3, 0});
  f.frames(1);
  showCard();
  f.frames(1);
  EXPECT_FALSE(f.engine->input().pointerHeld()) << "the card let go of the press under it";
  up(1, {-3, 0});  // the lift lands on the card
  f.frames(1);
  tap(2, {0, 0});  // a tap on the card closes it and reaches nothing else
  EXPECT_FALSE(f.sdk->interstitialVisible());
  tap(3, {3, 0});
  EXPECT_EQ(calls(), (std::vector<std::string>{"A: press", "A: release", "C: press", "C: release"}));
}

TEST_F(TouchEnd, TheTapThatClosesTheCardEndsThereAndItsFingerPlaysAgainIfItsLiftIsLost) {
  showCard();
  down(0, {0, 0});  // the mouse presses the card ...
  f.frames(1);
  f.sdk->closeInterstitial();  // ... which closes by itself before the lift
  f.frames(1);
  up(0, {0, 0});
  f.frames(1);
  EXPECT_TRUE(calls().empty());
  showCard();
  down(0, {0, 0});
  f.sdk->closeInterstitial();
  f.frames(1);  // that lift is never heard; the next press of the mouse plays
  tap(0, {3, 0});
  EXPECT_EQ(calls(), (std::vector<std::string>{"C: press", "C: release"}));
}

TEST_F(TouchEnd, EveryWayATouchEndsLetsGoOfTheItemAndOnlyALiftTaps) {
  struct Case {
    const char* name;
    std::function<void(Input&)> end;
    bool taps;
  };
  const Case cases[] = {
      {"lift",
       [](Input& in) {
         in.pointerUp(1, {0, 0});
       },
       true},
      {"touch cancelled", [](Input& in) { in.cancel(); }, false},
      {"focus lost", [](Input& in) { in.lostFocus(); }, false},
      {"the same finger down again (its lift was lost)",
       [](Input& in) {
         in.pointerDown(1, {3, 0});
       },
       false},
  };
  GameObject& menu = f.make("Menu");
  menu.add<Probe>();
  auto* button = f.object("B").add<TapButton>();
  button->handler = "ping";
  button->target = &menu;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls().clear();
    Input& in = f.engine->input();
    in.pointerDown(1, {0, 0});
    f.frames(1);
    c.end(in);
    f.frames(1);
    ASSERT_GE(calls().size(), 2u);
    EXPECT_EQ(calls()[0], "B: press");
    EXPECT_EQ(calls()[1], "B: release");
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "Menu: ping"), c.taps ? 1 : 0);
    if (in.pointerHeld()) in.pointerUp(1, {3, 0});  // the press that came after
    f.frames(1);
    EXPECT_FALSE(in.pointerHeld());
  }
  // Focus lost also lets go of the back key.
  Input& in = f.engine->input();
  in.keyDown(Key::Escape);
  in.lostFocus();
  EXPECT_FALSE(in.keyHeld(Key::Escape));
}

TEST_F(TouchEnd, TheFirstFingerDrivesAndNothingIsLeftHeld) {
  Input& in = f.engine->input();
  // Two fingers on two items: only the first is held, its lift releases it.
  in.pointerDown(1, {-3, 0});
  in.pointerDown(2, {0, 0});
  f.frames(1);
  in.pointerMove(2, {1, 1});
  f.frames(1);
  in.pointerUp(2, {1, 1});
  f.frames(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"A: press"}));
  // A lift and the next finger's press in one frame: the first item is let go
  // before the second is held, and the second stays held.
  in.pointerUp(1, {-3, 0});
  in.pointerDown(3, {0, 0});
  f.frames(1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"A: press", "A: release", "B: press"}));
  EXPECT_EQ(f.engine->held(), &f.object("B"));
  in.pointerUp(3, {0, 0});
  f.frames(1);
  EXPECT_EQ(calls().back(), "B: release");
  EXPECT_EQ(f.engine->held(), nullptr);
  // Many quick taps within one frame: each item pressed is released.
  for (int i = 0; i < 40; ++i) {
    in.pointerDown(10 + i, {i % 2 ? 3.0 : -3.0, 0});
    in.pointerUp(10 + i, {0, 0});
  }
  f.frames(1);
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "A: press"),
            std::count(calls().begin(), calls().end(), "A: release"));
  EXPECT_EQ(std::count(calls().begin(), calls().end(), "C: press"),
            std::count(calls().begin(), calls().end(), "C: release"));
  EXPECT_EQ(f.engine->held(), nullptr);
  EXPECT_FALSE(in.pointerHeld());
}

}  // namespace
}  // namespace gloop::testing
