// Pulses, wobbles and spins: one tween request each, made at start.
#include "components/effects.h"
#include "platform/object.h"
#include "platform/tween/tween.h"

namespace gloop {

void ScaleBtnEffect::start() {
  tween::ScaleTo(gameObject(),
                 {.x = 1.1, .y = 1.1, .time = 0.5, .ease = Ease::OutElastic, .loop = Loop::PingPong});
}

void ArrowEffect::start() {
  tween::ScaleTo(gameObject(), {.x = 0.98, .speed = 0.1, .ease = Ease::Linear, .loop = Loop::PingPong});
}

void ButtonEffect::start() {
  gameObject().rotateSelf(5);
  tween::RotateTo(gameObject(), {.z = -5, .speed = 45, .ease = Ease::Linear, .loop = Loop::PingPong});
}

void LoopRotate::start() {
  tween::RotateTo(gameObject(), {.z = -1080, .speed = 45, .ease = Ease::Linear, .loop = Loop::Loop});
}

void Rotation::start() {
  gameObject().rotateSelf(5);
  tween::RotateTo(gameObject(), {.z = -15000, .speed = 20, .ease = Ease::Linear});
}

}  // namespace gloop
