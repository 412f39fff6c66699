#include "shell/buton_logic.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/parts.h"
#include "platform/store/progress_store.h"
#include "shell/scene_helpers.h"

namespace gloop {

using namespace shellsteps;

void butonlogic::describe(Describe<butonlogic>& d) {
  d.field("unlockMeAt", &butonlogic::unlockMeAt).ref(&butonlogic::lockImage).ref(&butonlogic::locklock);
}

void butonlogic::start() {
  // The selection writes "level" = 1 on a first visit, but the buttons may start
  // before it does: an unset level already means the first recipe is open.
  int level = std::max(engine().store().get("level"), 1);
  if (level < unlockMeAt) return;
  locklock->color = Color::hidden();
  lockImage->color = Color::hidden();
  setButton(&gameObject(), true);
  if (auto* a = gameObject().get<Animator>()) {
    a->setEnabled(true);
    a->play();  // an animator switched on from off has not started yet
  }
}

}  // namespace gloop
