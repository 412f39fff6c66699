/*
 * Checks which level buttons are open, what a choice out of range does, and how the loading bar
 * fills. The Selection tests assemble a scene from button(), kSelection and kLoading, run some
 * frames and read the buttons through open(). The LoadingBar tests call reset() and step()
 * directly on a Fill object, whose sprite clip width holds the progress between calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/loading_bar.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

// Builds one level button; n is both the argument passed to levelBtn and the level that unlocks
// it. The button starts disabled, so finding it enabled later proves that a script opened it.
std::string button(const std::string& name, int n) {
  return R"({"name": ")" + name + R"(", "sprite": {"image": "a"},
    "button": {"handler": "levelBtn", "target": "Selection", "arg": )" +
         std::to_string(n) + R"(, "enabled": false, "size": [2, 2]},
    "animator": {"clip": ["a"], "enabled": false},
    "scripts": [{"type": "butonlogic", "unlockMeAt": )" +
         std::to_string(n) + R"(}],
    "children": [{"name": "Black", "sprite": {"image": "a"}}, {"name": "lock", "sprite": {"image": "a"}}]})";
}

const std::string kSelection =
    R"({"name": "Selection", "scripts": [{"type": "selection", "Loading": "Loading", "fill": "Fill"}]})";
const std::string kLoading =
    R"({"name": "Loading", "active": false, "children": [{"name": "Fill", "sprite": {"image": "a", "clip": [0, 0, 0, 1]}}]})";

std::string scene(bool buttonsFirst) {
  std::string buttons = button("Floor", 1) + "," + button("Coconut", 2) + "," + button("ClearGlue", 3) + "," +
                        button("Detergent", 4);
  return R"({"objects": [)" + (buttonsFirst ? buttons + "," + kSelection : kSelection + "," + buttons) + "," +
         kLoading + "]}";
}

// Besides returning whether the button is enabled, checks that its look agrees: Black and lock
// share one colour, which is hidden exactly when the button is enabled. Call it after the frames
// in which the scripts start.
bool open(EngineFixture& f, const std::string& name) {
  GameObject& b = f.object(name);
  bool on = b.get<TapButton>()->enabled();
  Color black = b.findChild("Black")->get<Sprite>()->color, lock = b.findChild("lock")->get<Sprite>()->color;
  EXPECT_EQ(black, lock) << name;
  EXPECT_EQ(on, black == Color::hidden()) << name;
  return on;
}

// The buttons and the selection start in the same frame in an order the scene
// file fixes; a first launch opens the floor slime either way.
TEST(Selection, FirstLaunchOpensOnlyFloorWhateverStartsFirst) {
  for (bool buttonsFirst : {true, false}) {
    SCOPED_TRACE(buttonsFirst ? "buttons first" : "selection first");
    EngineFixture f;
    f.addScene("selection", scene(buttonsFirst));
    f.boot();
    f.frames(2);
    EXPECT_EQ(f.store.get("level"), 1);
    EXPECT_TRUE(open(f, "Floor"));
    EXPECT_FALSE(open(f, "Coconut"));
    EXPECT_FALSE(open(f, "ClearGlue"));
    EXPECT_FALSE(open(f, "Detergent"));
  }
}

TEST(Selection, OpensUpToTheStoredLevel) {
  for (int level : {1, 2, 3, 4}) {
    EngineFixture f;
    f.store.set("level", level);
    f.addScene("selection", scene(true));
    f.boot();
    f.frames(2);
    const char* names[] = {"Floor", "Coconut", "ClearGlue", "Detergent"};
    // With level 2, for example, Floor and Coconut are open while ClearGlue and Detergent stay
    // shut.
    for (int n = 1; n <= 4; ++n)
      EXPECT_EQ(open(f, names[n - 1]), n <= level) << "level " << level << " " << names[n - 1];
  }
}

TEST(Selection, ChoiceOutsideOneToFourFillsTheBarButLoadsNothing) {
  EngineFixture f;
  // The selection scene has no AdService of its own; the ad calls expected below need this one.
  f.addScene(
      "process",
      R"({"objects": [{"name": "AdService", "keep": "AdService", "scripts": [{"type": "AdService"}]}]})");
  f.addScene("selection", scene(false));
  f.boot();
  f.frames(1);
  dynamic_cast<Script*>(f.object("Selection").getByType("selection"))->call("levelBtn", 7);
  // Longer than the 3.33 s or so the bar takes to fill, so a load at its end would have shown by
  // now.
  f.seconds(4);
  EXPECT_EQ(f.recorder.count("ad showInterstitial"), 1);
  EXPECT_EQ(f.recorder.count("ad hideBanner"), 1);
  EXPECT_EQ(f.recorder.with("scene ").size(), 1u);
  // Floor is open on a first launch, so finding it disabled means the choice shut it.
  EXPECT_FALSE(f.object("Floor").get<TapButton>()->enabled());
}

TEST(LoadingBar, GrowsWhileAtMostOneAndReportsTheFirstFrameAbove) {
  EngineFixture f;
  f.addScene("s", R"({"objects": [{"name": "Fill", "sprite": {"image": "a"}}]})");
  f.boot();
  GameObject& fill = f.object("Fill");
  LoadingBar::reset(fill);
  EXPECT_EQ(*fill.get<Sprite>()->clip, (Rect{0, 0, 0, 1}));
  // The bar grows by 0.3 a second: a step of 0.1 s from 1 gives 1.03 and still returns false. The
  // next call finds the width above 1, returns true and adds nothing.
  fill.get<Sprite>()->clip = Rect{0, 0, 1, 1};  // exactly full still grows
  EXPECT_FALSE(LoadingBar::step(fill, 0.1));
  EXPECT_NEAR(LoadingBar::width(fill), 1.03, 1e-12);
  EXPECT_TRUE(LoadingBar::step(fill, 0.1));
  EXPECT_NEAR(LoadingBar::width(fill), 1.03, 1e-12);  // left as it is

  LoadingBar::reset(fill);
  int frames = 0;
  while (!LoadingBar::step(fill, 1.0 / 60)) ++frames;
  // A frame adds 0.3 / 60 = 0.005, so 200 frames reach 1 and one more passes it. Rounding in the
  // repeated sum can shift that by a frame, hence the tolerance.
  EXPECT_NEAR(frames, 201, 1);  // about 3.33 s at 60 frames a second
  EXPECT_GT(LoadingBar::width(fill), 1);
  // The last growth starts from 1 at most, so the bar overshoots by no more than one frame's step.
  EXPECT_LE(LoadingBar::width(fill), 1 + 0.3 / 60 + 1e-12);
}

TEST(LoadingBar, AFillWithoutClipCountsAsFullAndSaysSo) {
  EngineFixture f;
  f.addScene("s", R"({"objects": [{"name": "Fill"}]})");
  f.boot();
  // Returning true lets a loop that waits for the bar, like the one above, end even though there
  // is no width to grow.
  EXPECT_TRUE(LoadingBar::step(f.object("Fill"), 0.1));
  EXPECT_TRUE(f.recorder.has("log loading bar: \"Fill\" has no clipped sprite"));
}

}  // namespace
}  // namespace gloop::testing
