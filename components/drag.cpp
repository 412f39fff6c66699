/*
 * Carries an item through a drag by way of two saved values: its local position from dragStart and
 * its distance from the pointer from dragPress. Moves add that distance to the pointer, and a
 * release may restore the saved position, so both must be set first. The style picks sounds, arrow
 * and return, while pressCases, moved and releaseCases run before subscribers are notified.
 */
#include "components/drag.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/parts.h"
#include "platform/scene_lookup.h"

namespace gloop {

namespace {

// The sounds and the arrow are in every scene that has a drag with them
// (describeSoundsAndArrow): a missing one is a fault (platform/scene_lookup.h).
void playSound(Engine& e, std::string_view name) {
  lookup::part<AudioSource>(lookup::object(e, name)).play();
}

void colourArrow(Engine& e, Color c) { lookup::part<Sprite>(lookup::object(e, "Arrow")).color = c; }

Vec3 pointer(Engine& e) {
  Vec2 p = e.input().pointerWorld();
  return {p.x, p.y, 0};
}

}  // namespace

DragNotification::Handle DragNotification::subscribe(std::function<void()> fn) {
  Handle h = next_++;
  entries_.push_back({h, std::move(fn)});
  return h;
}

void DragNotification::unsubscribe(Handle h) {
  std::erase_if(entries_, [h](const Entry& e) { return e.handle == h; });
}

// A callback unsubscribed by an earlier one in the same call still runs, since the copy holds it.
void DragNotification::notify() const {
  if (entries_.empty()) return;
  // A callback may subscribe or unsubscribe; this call keeps to the list it began with.
  auto copy = entries_;
  for (const Entry& e : copy)
    if (e.fn) e.fn();
}

void DragMechanics::dragStart(GameObject& item) { Pos = item.localPosition(); }

void DragMechanics::dragPress(GameObject& item) {
  Engine& e = item.engine();
  Style s = style();
  if (s.sounds) playSound(e, "touch");
  if (s.arrow == Arrow::AfterSound) colourArrow(e, Color::shown());
  // Keeps the item from jumping to the pointer: an item at x 2 pressed at 1.5 stays 0.5 to its
  // right.
  offset = item.position() - pointer(e);
  pressCases(item);
  if (s.arrow == Arrow::AroundCases || (s.arrow == Arrow::OnlyOnBowl && item.name() == "Bowl"))
    colourArrow(e, Color::shown());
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
  if (s.sounds) playSound(e, "click");
  if (s.arrow == Arrow::AfterSound) colourArrow(e, Color::hidden());
  e.setCursorVisible(true);
  // Comes before releaseCases, which therefore finds the item already back home.
  if (s.goesHome) item.setLocalPosition(Pos);
  releaseCases(item);
  if (s.arrow == Arrow::AroundCases || (s.arrow == Arrow::OnlyOnBowl && item.name() == "Bowl"))
    colourArrow(e, Color::hidden());
  ActionUpEvent.notify();
}

}  // namespace gloop
