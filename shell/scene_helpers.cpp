#include "shell/scene_helpers.h"

#include "platform/object.h"
#include "platform/parts.h"

namespace gloop::shellsteps {

void setButton(GameObject* obj, bool on) {
  if (!obj) return;
  if (auto* b = obj->get<TapButton>()) b->setEnabled(on);
}

void setColour(GameObject* obj, Color c) {
  if (!obj) return;
  if (auto* s = obj->get<Sprite>()) s->color = c;
}

bool isShowing(const GameObject* panel) { return panel && panel->activeInHierarchy(); }

}  // namespace gloop::shellsteps
