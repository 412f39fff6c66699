#include <gtest/gtest.h>

#include "components/drag.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

// The moulding scene's shaping: the scaler held inside the mould's zone. A drag
// without `shaping` (the bowl's) shapes nothing: DragVariants.
class Shaping : public ::testing::Test {
 protected:
  void SetUp() override {
    f.addScene("moulding", R"({"objects": [
      {"name": "touch", "audio": {"clip": "touch"}},
      {"name": "click", "audio": {"clip": "click"}},
      {"name": "Arrow", "sprite": {"image": "a"}},
      {"name": "11", "pos": [0.37, -1.88], "scale": 0},
      {"name": "Scaler", "pos": [3, 2], "collider": {"size": [1, 1]}}
    ]})");
    f.boot();
    f.frames(1);
    drag = f.object("Scaler").add<moulding_drag>();
    drag->shaping = moulding_drag::Shaping{&f.object("11"), [this] { ++finished; }};
    f.press({3, 2});
  }
  EngineFixture f;
  moulding_drag* drag = nullptr;
  int finished = 0;
};

TEST_F(Shaping, OnlyFramesInsideTheZoneCount) {
  f.moveTo({3, -1.5});  // x outside
  // x is inside here, but y is a hair above -1.08 and must not count.
  f.moveTo({0.36, -1.08 + 1e-9 + 0.0});
  EXPECT_EQ(drag->alpha, 0);
  f.moveTo({0.36, -1.84});
  EXPECT_DOUBLE_EQ(drag->alpha, 0.005);
  EXPECT_TRUE(f.recorder.has("log alpha 0.005"));
  EXPECT_EQ(f.engine->tweens().count(f.object("11")), 1);
}

TEST_F(Shaping, TheTwoHundredthCountedFrameFinishesTheMould) {
  f.moveTo({0.36, -1.84});
  f.frames(198);  // held still: every frame is a drag step
  EXPECT_NEAR(drag->alpha, 0.995, 1e-9);
  EXPECT_FALSE(f.object("Scaler").get<moulding_drag>() == nullptr);
  f.recorder.clear();
  f.frames(1);
  EXPECT_TRUE(f.recorder.has("log alpha 1.0000000000000007"));
  EXPECT_EQ(f.object("Scaler").get<moulding_drag>(), nullptr);
  expectNear(f.object("Scaler").localPosition(), {0.36, -1.84, 0});
  EXPECT_EQ(f.object("Arrow").get<Sprite>()->color, Color::hidden());
  // What comes next is the adder's: called once, when the drag is gone.
  EXPECT_EQ(finished, 1);
  f.frames(30);
  EXPECT_EQ(finished, 1);
  f.seconds(1.2);
  EXPECT_NEAR(f.object("11").localScale().x, 0.995, 1e-6);
}

TEST_F(Shaping, ReleasingEarlyKeepsProgress) {
  f.moveTo({0.36, -1.84});
  f.frames(9);
  f.release({0.36, -1.84});
  expectNear(f.object("Scaler").position(), {3, 2, 0});
  f.press({3, 2});
  f.moveTo({0.5, -2});
  // Ten steps before the release and one now: 11 * 0.005.
  EXPECT_NEAR(drag->alpha, 0.055, 1e-12);
}

}  // namespace
}  // namespace gloop::testing
