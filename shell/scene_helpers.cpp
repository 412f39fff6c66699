#include "shell/scene_helpers.h"

#include "platform/object.h"
#include "platform/parts.h"
#include "platform/scene_lookup.h"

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

void setButton(const Component& by, std::string_view name, bool on) {
  lookup::part<TapButton>(by, name).setEnabled(on);
}

void setColour(const Component& by, std::string_view name, Color c) {
  lookup::part<Sprite>(by, name).color = c;
}

}  // namespace gloop::shellsteps
