#pragma once
// A step timeline: each step says how long it lasts and the sequence works out
// when it starts, so lengthening one step moves every later one with it.
//
//   tween::Sequence pour;
//   pour.wait(0.5)
//       .step(bottle, TweenOp::RotateTo, {.z = 90, .time = 1, .ease = Ease::Linear})
//       .step(layer, TweenOp::ScaleTo, {.x = 1, .y = 1, .time = 2, .ease = Ease::Linear});
//   exitSlide(self, "GlueBottel", pour.end(), ...);  // a step made elsewhere starts at end()
//
// Every tween is asked for at once, its delay worked out, just as one written
// with its delay by hand: the frames are the same.
#include "platform/tween/tween.h"

namespace gloop::tween {

class Sequence {
 public:
  // Nothing happens for `seconds` before the next step.
  Sequence& wait(double seconds);
  // The next step: it starts when the steps before it have ended and lasts
  // `args.time`. Its `args.delay` must be 0 (a wait is wait()'s): std::logic_error.
  Sequence& step(GameObject& obj, TweenOp op, TweenArgs args);
  // A tween that starts with the next step and holds nothing up (a shake that
  // runs beside a pour, or a tween that outlasts the steps after it).
  Sequence& alongside(GameObject& obj, TweenOp op, TweenArgs args);
  // When the steps so far have ended.
  double end() const { return at_; }

 private:
  void request(GameObject& obj, TweenOp op, TweenArgs args) const;
  double at_ = 0;
};

}  // namespace gloop::tween
