// A sequence asks for the same tweens as delays summed by hand: frame for frame
// the same motion, and its completions in the same frames.
#include "platform/tween/sequence.h"

#include <string>
#include <vector>

#include "tests/tween/tween_support.h"

namespace gloop::testing {
namespace {

using Lines = std::vector<std::string>;

struct Pose {
  Vec3 pos, euler, scale;
};
Pose pose(const GameObject& o) { return {o.localPosition(), o.localEuler(), o.localScale()}; }

TEST_F(TweenTest, ASequenceMovesAsDelaysSummedByHandDo) {
  GameObject& byHand = f.make("ByHand");
  GameObject& bySequence = f.make("BySequence");
  auto* handDone = byHand.add<Finisher>();
  auto* seqDone = bySequence.add<Finisher>();

  // Tilt at 0.5 for 1 s, a shake beside the fill from 1.5, the fill for 2 s, then upright.
  tween::RotateTo(byHand, {.z = 90, .time = 1, .delay = 0.5, .ease = Ease::Linear});
  tween::PunchPosition(byHand, {.y = 0.5, .speed = 3, .delay = 1.5, .loop = Loop::Loop});
  tween::ScaleTo(byHand, {.x = 2,
                          .y = 2,
                          .time = 2,
                          .delay = 1.5,
                          .ease = Ease::Linear,
                          .then = then(*handDone, &Finisher::done)});
  tween::MoveTo(byHand, {.x = 3, .time = 1, .delay = 3.5, .ease = Ease::InElastic});

  tween::Sequence s;
  s.wait(0.5)
      .step(bySequence, TweenOp::RotateTo, {.z = 90, .time = 1, .ease = Ease::Linear})
      .alongside(bySequence, TweenOp::PunchPosition, {.y = 0.5, .speed = 3, .loop = Loop::Loop})
      .step(bySequence, TweenOp::ScaleTo,
            {.x = 2, .y = 2, .time = 2, .ease = Ease::Linear, .then = then(*seqDone, &Finisher::done)});
  EXPECT_EQ(s.end(), 3.5);
  s.step(bySequence, TweenOp::MoveTo, {.x = 3, .time = 1, .ease = Ease::InElastic});
  EXPECT_EQ(s.end(), 4.5);

  for (int frame = 0; frame < 5 * 60; ++frame) {
    f.frames(1);
    Pose a = pose(byHand), b = pose(bySequence);
    ASSERT_EQ(a.pos.x, b.pos.x) << frame;
    ASSERT_EQ(a.pos.y, b.pos.y) << frame;
    ASSERT_EQ(a.euler.z, b.euler.z) << frame;
    ASSERT_EQ(a.scale.x, b.scale.x) << frame;
    if (frame == 3 * 60) {
      EXPECT_EQ(heard(), Lines{}) << "the fill has not ended";
    }
  }
  EXPECT_EQ(heard(), (Lines{"ByHand: done", "BySequence: done"}));
  EXPECT_EQ(handDone->frames, seqDone->frames);
}

TEST_F(TweenTest, AStepOfASequenceHasNoWaitOrSpeedOfItsOwn) {
  GameObject& o = f.make("Bottle");
  tween::Sequence s;
  EXPECT_THROW(s.step(o, TweenOp::MoveTo, {.x = 1, .time = 1, .delay = 0.5}), std::logic_error);
  EXPECT_THROW(s.step(o, TweenOp::MoveTo, {.x = 1, .speed = 2}), std::logic_error);
  EXPECT_EQ(tweens().count(o), 0);
}

}  // namespace
}  // namespace gloop::testing
