#include "shell/rate_prompt_trial.h"

#include "platform/engine.h"
#include "shell/rate_us.h"

namespace gloop {

void RatePromptTrial::describe(Describe<RatePromptTrial>& d) {
  d.field("rateUsBox", &RatePromptTrial::rateUsBox)
      .field("next", &RatePromptTrial::next)
      .method("again", &RatePromptTrial::again);
}

void RatePromptTrial::start() {
  rating::loadCounter(engine());
  rating::nextCheck(engine(), rateUsBox, next);
}

}  // namespace gloop

namespace gloop {
void RatePromptTrial::again() { engine().loadScene(engine().sceneName()); }
}  // namespace gloop
