// The four hint arrows bob about the place they had when they started.
#include "components/effects.h"
#include "platform/object.h"
#include "platform/tween/tween.h"

namespace gloop {

namespace {
void bob(GameObject& o, double dx, double dy) {
  Vec3 p = o.position();
  tween::MoveTo(
      o, {.x = p.x + dx, .y = p.y + dy, .z = 0, .time = 0.5, .ease = Ease::OutSine, .loop = Loop::PingPong});
}
}  // namespace

void LeftArrowEffect::start() { bob(gameObject(), 0.2, 0); }
void RightArrowEffect::start() { bob(gameObject(), -0.2, 0); }
void UpArrowEffect::start() { bob(gameObject(), 0, 0.2); }
void DownArrowEffect::start() { bob(gameObject(), 0, -0.2); }

}  // namespace gloop
