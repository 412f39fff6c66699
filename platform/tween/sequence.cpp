/*
 * Turns a chain of steps into tweens requested at once, each delayed by the running total at_.
 */
#include "platform/tween/sequence.h"

#include <stdexcept>

#include "platform/engine.h"

namespace gloop::tween {

Sequence& Sequence::wait(double seconds) {
  at_ += seconds;
  return *this;
}

Sequence& Sequence::step(GameObject& obj, TweenOp op, TweenArgs args) {
  // A punch may carry a speed, since the tween system ignores it.
  if (args.speed > 0 && op != TweenOp::PunchPosition)
    throw std::logic_error("a step of a sequence needs its time: a speed gives none");
  double length = args.time;
  request(obj, op, std::move(args));
  // After wait(0.5), a 1 s step gets delay 0.5 and moves at_ to 1.5.
  at_ += length;
  return *this;
}

Sequence& Sequence::alongside(GameObject& obj, TweenOp op, TweenArgs args) {
  // at_ stays put, so the next step gets the same delay.
  request(obj, op, std::move(args));
  return *this;
}

void Sequence::request(GameObject& obj, TweenOp op, TweenArgs args) const {
  if (args.delay != 0)
    throw std::logic_error("a step of a sequence waits with wait(), not a delay of its own");
  args.delay = at_;
  obj.engine().tweens().add(obj, op, args);
}

}  // namespace gloop::tween
