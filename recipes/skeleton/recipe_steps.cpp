/*
 * Carries out the steps the recipe scenes have in common: an ingredient slides in, becomes
 * draggable, lands at the bowl and slides away, then the beater arrives, beats and leaves. No
 * state is kept here; positions, times and the drag kind come from the table or from constants. A
 * step that leads on to another takes a completion and hands it to its last tween, so the caller
 * decides the order. When a lookup fails midway, whatever the step did before it stays done.
 */
#include "recipes/skeleton/recipe_steps.h"

#include <stdexcept>
#include <string>

#include "components/drag.h"
#include "components/effects.h"
#include "platform/engine.h"
#include "platform/parts.h"
#include "platform/scene_lookup.h"
#include "platform/store/progress_store.h"
#include "platform/tween/tween.h"
#include "shell/next_button.h"

namespace gloop::recipe {

// Every lookup here follows the one policy (platform/scene_lookup.h): a missing
// object or part ends the step and is reported.
using lookup::part;

GameObject& need(const Script& self, std::string_view name) { return lookup::object(self, name); }

void show(const Script& self, std::string_view name) { part<Sprite>(self, name).show(); }
void hide(const Script& self, std::string_view name) { part<Sprite>(self, name).hide(); }
void setOrder(const Script& self, std::string_view name, int order) {
  part<Sprite>(self, name).order = order;
}
void setButton(const Script& self, std::string_view name, bool on) {
  part<TapButton>(self, name).setEnabled(on);
}
void setCollider(const Script& self, std::string_view name, bool on) {
  part<BoxCollider>(self, name).setEnabled(on);
}
void playSound(const Script& self, std::string_view name) { part<AudioSource>(self, name).play(); }
void stopSound(const Script& self, std::string_view name) { part<AudioSource>(self, name).stop(); }
void playParticles(const Script& self, std::string_view name) { part<ParticleSystem>(self, name).play(); }
void stopParticles(const Script& self, std::string_view name) { part<ParticleSystem>(self, name).stop(); }
void playAnimation(const Script& self, std::string_view name) { part<Animator>(self, name).play(); }
void stopAnimation(const Script& self, std::string_view name) { part<Animator>(self, name).stop(); }
// The z is set to 0 as well, so depth on screen has to come from setOrder.
void setLocal(const Script& self, std::string_view name, double x, double y) {
  need(self, name).setLocalPosition({x, y, 0});
}

// Returned as the common base, so that a caller such as addDropperDrag can adjust the new
// component whichever kind it is.
DragMechanics& addDrag(GameObject& item, DragKind kind) {
  if (kind == DragKind::Clear) return *item.add<clear_drag>();
  return *item.add<floor_drag>();
}

void addDropperDrag(GameObject& picker, DragKind kind) {
  picker.add<ScaleBtnEffect>();
  // Held, its pulse stops and it draws above the bowl.
  addDrag(picker, kind).lift = DragMechanics::Lift{.held = 50, .rest = 11};
}
// The kind must be the one given to addDrag: just that class is taken off, so a mismatch would
// leave the other component on the item.
void removeDrag(GameObject& item, DragKind kind) {
  if (kind == DragKind::Clear)
    item.remove<clear_drag>();
  else
    item.remove<floor_drag>();
}
void addDrag(const Script& self, std::string_view name, DragKind kind) { addDrag(need(self, name), kind); }
void removeDrag(const Script& self, std::string_view name, DragKind kind) {
  removeDrag(need(self, name), kind);
}

// The drag ends before the item is placed, so that it can't pull the item off its landing
// position.
void land(const Script& self, const Landing& at, DragKind kind) {
  removeDrag(self, at.item, kind);
  setLocal(self, at.item, at.x, at.y);
  // A row may name no box; then there is no collider to close, and looking up an empty name would
  // end the step.
  if (!at.box.empty()) setCollider(self, at.box, false);
}

const Landing& landingOf(const RecipeTable& table, std::string_view item) {
  // The first matching row wins, so a second row for the same item would never be used.
  for (const Landing& at : table.landings)
    if (at.item == item) return at;
  throw std::logic_error("the " + std::string(table.scene) + " table has no landing for \"" +
                         std::string(item) + "\"");
}

void land(const Script& self, const RecipeTable& table, std::string_view item) {
  land(self, landingOf(table, item), table.drag);
}

// The drop starts to fall after 1 and `then` runs at 1 + `drop.fall`; with a fall of 0.5, for
// example, that is 1.5 after the landing.
void dropColour(const Script& self, const RecipeTable& table, Completion then) {
  playSound(self, "rbest");
  land(self, table, "Colorpicker");
  // Removed before any release could resume it, so the pulse stays frozen.
  GameObject& picker = need(self, "Colorpicker");
  // Pauses the pulse that addDropperDrag gave the picker.
  tween::Pause(picker);
  setOrder(self, "drop", 7);
  GameObject& drop = need(self, "drop");
  tween::MoveTo(drop, {.x = 0,
                       .y = -2.75,
                       .time = table.drop.fall,
                       .delay = 1,
                       .ease = Ease::Linear,
                       .space = Space::Local,
                       .then = std::move(then)});
}

// The table chooses whether the sparkle starts before or after the sound; either way it plays
// once.
void colourIn(const Script& self, const RecipeTable& table, Completion next) {
  if (table.drop.sparkleFirst) playParticles(self, "pt1");
  playSound(self, "dropsound");
  if (!table.drop.sparkleFirst) playParticles(self, "pt1");
  hide(self, "drop");
  show(self, "BowlColr");
  // Back to its place in its parent, after the hide so that the jump isn't seen.
  setLocal(self, "drop", 0, 0);
  GameObject& colour = need(self, "Color");
  // The bottle leaves from 1 to 2 after the colour shows, and `next` runs at its end.
  tween::MoveTo(colour, {.x = table.drop.colourX,
                         .y = 1.87,
                         .time = 1,
                         .delay = 1,
                         .ease = Ease::Linear,
                         .space = Space::Local,
                         .then = std::move(next)});
}

void entrySlide(const Script& self, const RecipeTable& table, std::string_view item, Completion then) {
  GameObject& o = need(self, item);
  tween::MoveTo(o, {.x = table.slideX,
                    .y = kTableY,
                    .time = 1,
                    .delay = 0.5,
                    .ease = table.slideEase,
                    .then = std::move(then)});
}

// Tables without `colorCase` treat an item named "Color" like the others.
void addItemDrag(const Script& self, const RecipeTable& table, std::string_view item) {
  if (table.colorCase && item == "Color") {
    // The child drags the dropper, not the colour bottle.
    addDropperDrag(need(self, "Colorpicker"), table.drag);
    // Leaves here so that the bottle itself gets no drag.
    return;
  }
  addDrag(self, item, table.drag);
}

void exitSlide(const Script& self, std::string_view item, double delay, Completion then) {
  GameObject& o = need(self, item);
  tween::MoveTo(o, {.x = kAwayX,
                    .y = kTableY,
                    .time = 1,
                    .delay = delay,
                    .ease = Ease::InElastic,
                    .then = std::move(then)});
}

// The beater is in place 0.5 + 1 = 1.5 after the call, and `then` runs at that point, so it can't
// be dragged while it slides in.
void beaterArrival(const Script& self, const RecipeTable& table, Completion then) {
  GameObject& beater = need(self, "beater");
  tween::MoveTo(beater, {.x = 2.994933,
                         .y = 1.110148,
                         .time = 1,
                         .delay = 0.5,
                         .ease = table.beaterEase,
                         .then = std::move(then)});
}

void beaterDrag(const Script& self, const RecipeTable& table) { addDrag(self, "beater", table.drag); }

// Mirrors a landing for the beater, with a fixed position in place of a table row; closing the
// collider of "beaterani" keeps the case from running again.
void beaterCase(const Script& self, const RecipeTable& table) {
  playSound(self, table.praise);
  removeDrag(self, "beater", table.drag);
  setCollider(self, "beaterani", false);
  setLocal(self, "beater", -0.77, 0.1489292);
  show(self, "Arrow");
  // The beater turns from a thing to drag into a button to tap; `beating` switches it off again.
  setButton(self, "beater", true);
}

void beating(const Script& self, const RecipeTable& table) {
  playSound(self, "beatersound");
  hide(self, "Arrow");
  show(self, "floorani");
  // The manager schedules awaybeater after each tap, so a second tap would finish the slime twice.
  setButton(self, "beater", false);
  playAnimation(self, "beaterani");
  playAnimation(self, "floorani");
  // The beaten slime shown above takes the place of the poured layers. Empty entries are unused
  // slots and are skipped.
  for (std::string_view layer : table.bowlLayers)
    if (!layer.empty()) hide(self, layer);
}

// The slime settles within 0.2, while `then` waits for the beater, which is gone after 0.5 + 2 =
// 2.5.
void finishSlime(const Script& self, const RecipeTable& table, Completion then) {
  stopSound(self, "beatersound");
  if (table.particles == EndParticles::PlayPt2)
    playParticles(self, "pt2");
  else
    stopParticles(self, "pt1");
  // Both animations stop before their frames are set, since a running one could replace the still
  // frame.
  stopAnimation(self, "beaterani");
  stopAnimation(self, "floorani");
  part<Sprite>(self, "beaterani").setFrame("Layer-0");
  part<Sprite>(self, "floorani").setFrame(table.colourFrame);
  GameObject& slime = need(self, "floorani");
  tween::ScaleTo(slime, {.x = 0.9, .y = 0.6, .time = 0.2, .ease = Ease::Linear});
  GameObject& beater = need(self, "beater");
  tween::MoveTo(
      beater,
      {.x = -6.44004, .y = 4.426009, .time = 2, .delay = 0.5, .ease = Ease::Linear, .then = std::move(then)});
}

void nextSlide(Script& self) { slideNextIn(need(self, "Next")); }

// With `levelFrom` 0 the stored level is neither read nor changed. With a step from 3 to 4, a
// stored 3 becomes 4, while a stored 2 or 5 stays; the next scene loads in each case.
void leave(const Script& self, const RecipeTable& table) {
  auto& store = self.engine().store();
  // Only the exact previous level unlocks the next recipe: replays never skip or go back.
  if (table.levelFrom != 0 && store.get("level") == table.levelFrom) store.set("level", table.levelTo);
  self.engine().loadScene(table.nextScene);
}

void placeArrow(const Script& self, double x, double y) {
  GameObject& arrow = need(self, "Arrow");
  hide(self, "Arrow");
  // A tween still running would carry the arrow away from its new place, so it stops, and either
  // kind of old effect comes off, before the move.
  tween::Stop(arrow);
  if (arrow.get<DownArrowEffect>()) arrow.remove<DownArrowEffect>();
  if (arrow.get<LeftArrowEffect>()) arrow.remove<LeftArrowEffect>();
  arrow.setPosition({x, y, 0});
  // Added after the move: the effect bobs about where the arrow is when it starts.
  arrow.add<DownArrowEffect>();
  // The arrow is left hidden; for the beater, beaterCase is what shows it.
  hide(self, "Arrow");
}

}  // namespace gloop::recipe
