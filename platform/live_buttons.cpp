/*
 * Walks the engine's objects and stops at the first one that passes a chain of tests, cheap ones
 * first: live button, non-zero area, something painted, centre in view, and a pick at that centre
 * that lands on a live button.
 */
#include "platform/live_buttons.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/parts.h"

namespace gloop {
namespace {

// Something of the button is painted: its own sprite or one of its children's.
bool drawn(const GameObject& o) {
  if (const auto* s = o.get<Sprite>(); s && s->live() && s->color.a > 0) return true;
  for (const GameObject* c : o.children())
    if (c->activeInHierarchy() && drawn(*c)) return true;
  return false;
}

}  // namespace

bool showsLiveButton(const Engine& engine, double halfWidth, double halfHeight) {
  for (GameObject* o : engine.objects()) {
    const auto* button = o->get<TapButton>();
    if (!button || !button->live()) continue;
    Affine m = o->worldMatrix();
    if (m.a * m.d - m.b * m.c == 0) continue;  // shrunk to nothing, before its entrance
    if (!drawn(*o)) continue;
    Vec2 centre = m.apply({0, 0});
    // Mirrors TapButton::hit: an own size is centred on the object's origin, otherwise the
    // collider and its offset decide.
    if (!button->size) {
      const auto* box = o->get<BoxCollider>();
      if (!box || !box->live()) continue;
      centre = box->worldCentre();
    }
    if (std::abs(centre.x) > halfWidth || std::abs(centre.y) > halfHeight) continue;
    // The taker may be another object; its live button counts too.
    const GameObject* taker = engine.pick(centre);
    if (const auto* b = taker ? taker->get<TapButton>() : nullptr; b && b->live()) return true;
  }
  return false;
}

}  // namespace gloop
