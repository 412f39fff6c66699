#include "shell/exit_dialog.h"

#include "components/game_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/tween/tween.h"
#include "shell/scene_helpers.h"

namespace gloop {

using namespace shellsteps;

namespace {
void slide(GameObject& dialog, double x) {
  tween::MoveTo(dialog, {.x = x, .y = 0, .z = 0, .time = 0.3, .ease = Ease::OutQuad});
}
}  // namespace

void ExitDialog::describe(Describe<ExitDialog>& d) {
  d.field("start_Privacy", &ExitDialog::start_Privacy)
      .field("privacy_Policy", &ExitDialog::privacy_Policy)
      .method("BtnYes", &ExitDialog::BtnYes)
      .method("BtnNo", &ExitDialog::BtnNo)
      // The menu's buttons it holds still: a dialog tried in a scene of its own has neither.
      .reachesWith({"Play", "privacybtn"});
}

void ExitDialog::start() { GameManager::of(*this).exitcheck = true; }

void ExitDialog::update() {
  // Tested every frame, not only at the press: holding the key keeps it asked.
  if (!engine().input().keyHeld(Key::Escape)) return;
  if (isShowing(start_Privacy) || isShowing(privacy_Policy) || !GameManager::of(*this).exitcheck) return;
  slide(gameObject(), 0);
  setButton(*this, "Play", false);
  setButton(*this, "privacybtn", false);
}

void ExitDialog::BtnYes() { engine().quit(); }

void ExitDialog::BtnNo() {
  setButton(*this, "Play", true);
  slide(gameObject(), 10);
  setButton(*this, "privacybtn", true);
  GameManager::of(*this).exitcheck = true;
}

}  // namespace gloop
