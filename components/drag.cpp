/*
 * Carries a dragged object from press to release and tells subscribers about each stage. dragStart
 * saves the local position that dragRelease may restore, so it has to run before such a release.
 * dragPress fixes the offset that dragMove adds to the pointer. The style picks the sounds, the
 * arrow's timing and the return home.
 */
#include "components/drag.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/parts.h"
#include "platform/scene_lookup.h"
#include "platform/tween/tween.h"

namespace gloop {

namespace {

Vec3 pointer(Engine& e) {
  Vec2 p = e.input().pointerWorld();
  return {p.x, p.y, 0};
}

void colour(Sprite* s, Color c) {
  if (s) s->color = c;
}
void colour(GameObject* o, Color c) {
  if (o) colour(&lookup::part<Sprite>(*o), c);
}

}  // namespace

// Handles count up, so a stale one does not match a later subscriber.
DragNotification::Handle DragNotification::subscribe(std::function<void()> fn) {
  Handle h = next_++;
  entries_.push_back({h, std::move(fn)});
  return h;
}

void DragNotification::unsubscribe(Handle h) {
  std::erase_if(entries_, [h](const Entry& e) { return e.handle == h; });
}

void DragNotification::notify() const {
  if (entries_.empty()) return;
  // A callback may subscribe or unsubscribe; this call keeps to the list it began with.
  auto copy = entries_;
  // A callback removed by an earlier one in this round is still called.
  for (const Entry& e : copy)
    if (e.fn) e.fn();
}

void DragMechanics::dragStart(GameObject& item) { Pos = item.localPosition(); }

void DragMechanics::dragPress(GameObject& item) {
  Engine& e = item.engine();
  Style s = style();
  if (s.sounds) touch->play();
  if (s.arrow == Arrow::AfterSound) arrow->color = Color::shown();
  // Keeps the grabbed spot under the pointer: item at (2, 1) pressed at (2.3, 1.1) gives (-0.3,
  // -0.1), so a pointer at (3, 2) puts it at (2.7, 1.9).
  offset = item.position() - pointer(e);
  pressed(item);
  if (s.arrow == Arrow::AroundCases) arrow->color = Color::shown();
  ActionDownEvent.notify();
}

void DragMechanics::dragMove(GameObject& item) {
  Vec3 at = pointer(item.engine()) + offset;
  item.setPosition({at.x, at.y, 0});
  moved(item);
  ActionMoveEvent.notify();
}

void DragMechanics::dragRelease(GameObject& item) {
  Engine& e = item.engine();
  Style s = style();
  if (s.sounds) click->play();
  if (s.arrow == Arrow::AfterSound) arrow->color = Color::hidden();
  e.setCursorVisible(true);
  // Comes before released and the notification, so both find the item already home.
  if (s.goesHome) item.setLocalPosition(Pos);
  released(item);
  if (s.arrow == Arrow::AroundCases) arrow->color = Color::hidden();
  ActionUpEvent.notify();
}

void DragMechanics::pressed(GameObject& item) {
  if (lift) {
    // Paused so that a running tween does not compete with dragMove for the position.
    tween::Pause(item);
    lookup::part<Sprite>(item).order = lift->held;
  }
  colour(hint, Color::hidden());
  if (heldLook) {
    colour(heldLook, Color::shown());
    colour(&item, Color::hidden());
  }
}

void DragMechanics::released(GameObject& item) {
  if (lift) {
    tween::Resume(item);
    lookup::part<Sprite>(item).order = lift->rest;
  }
  colour(hint, Color::shown());
  if (heldLook) {
    colour(heldLook, Color::hidden());
    colour(&item, Color::shown());
  }
}

void final_drag::describe(Describe<final_drag>& d) {
  describeSoundsAndArrow(d);
  d.field("heldLook", &final_drag::heldLook);
}

}  // namespace gloop
