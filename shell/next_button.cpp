#include "shell/next_button.h"

#include "platform/tween/tween.h"

namespace gloop {

void slideNextIn(GameObject& next) {
  tween::MoveTo(next, {.x = 3.58, .y = -2.08, .time = 1, .delay = 0.5, .ease = Ease::OutElastic});
}

}  // namespace gloop
