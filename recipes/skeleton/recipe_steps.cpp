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

namespace {

// The one lookup policy (scene_lookup.h): a missing object or part stops the step.
template <class Part>
Part* part(const Script& self, std::string_view name) {
  return &lookup::part<Part>(self, name);
}

}  // namespace

GameObject* need(const Script& self, std::string_view name) { return &lookup::object(self, name); }

void show(const Script& self, std::string_view name) {
  if (auto* s = part<Sprite>(self, name)) s->show();
}
void hide(const Script& self, std::string_view name) {
  if (auto* s = part<Sprite>(self, name)) s->hide();
}
void setOrder(const Script& self, std::string_view name, int order) {
  if (auto* s = part<Sprite>(self, name)) s->order = order;
}
void setButton(const Script& self, std::string_view name, bool on) {
  if (auto* b = part<TapButton>(self, name)) b->setEnabled(on);
}
void setCollider(const Script& self, std::string_view name, bool on) {
  if (auto* c = part<BoxCollider>(self, name)) c->setEnabled(on);
}
void playSound(const Script& self, std::string_view name) {
  if (auto* a = part<AudioSource>(self, name)) a->play();
}
void stopSound(const Script& self, std::string_view name) {
  if (auto* a = part<AudioSource>(self, name)) a->stop();
}
void playParticles(const Script& self, std::string_view name) {
  if (auto* p = part<ParticleSystem>(self, name)) p->play();
}
void stopParticles(const Script& self, std::string_view name) {
  if (auto* p = part<ParticleSystem>(self, name)) p->stop();
}
void playAnimation(const Script& self, std::string_view name) {
  if (auto* a = part<Animator>(self, name)) a->play();
}
void stopAnimation(const Script& self, std::string_view name) {
  if (auto* a = part<Animator>(self, name)) a->stop();
}
void setLocal(const Script& self, std::string_view name, double x, double y) {
  if (auto* o = need(self, name)) o->setLocalPosition({x, y, 0});
}

void addDrag(GameObject& item, DragKind kind) {
  if (kind == DragKind::Clear)
    item.add<clear_drag>();
  else
    item.add<floor_drag>();
}
void removeDrag(GameObject& item, DragKind kind) {
  if (kind == DragKind::Clear)
    item.remove<clear_drag>();
  else
    item.remove<floor_drag>();
}
void addDrag(const Script& self, std::string_view name, DragKind kind) {
  if (auto* o = need(self, name)) addDrag(*o, kind);
}
void removeDrag(const Script& self, std::string_view name, DragKind kind) {
  if (auto* o = need(self, name)) removeDrag(*o, kind);
}

void land(const Script& self, const Landing& at, DragKind kind) {
  removeDrag(self, at.item, kind);
  setLocal(self, at.item, at.x, at.y);
  if (!at.box.empty()) setCollider(self, at.box, false);
}

const Landing& landingOf(const RecipeTable& table, std::string_view item) {
  for (const Landing& at : table.landings)
    if (at.item == item) return at;
  throw std::logic_error("the " + std::string(table.scene) + " table has no landing for \"" +
                         std::string(item) + "\"");
}

void land(const Script& self, const RecipeTable& table, std::string_view item) {
  land(self, landingOf(table, item), table.drag);
}

void dropColour(const Script& self, const RecipeTable& table, Completion then) {
  playSound(self, "rbest");
  land(self, table, "Colorpicker");
  // Removed before any release could resume it, so the pulse stays frozen.
  if (auto* picker = need(self, "Colorpicker")) tween::Pause(*picker);
  setOrder(self, "drop", 7);
  if (auto* drop = need(self, "drop"))
    tween::MoveTo(*drop, {.x = 0,
                          .y = -2.75,
                          .time = table.drop.fall,
                          .delay = 1,
                          .ease = Ease::Linear,
                          .space = Space::Local,
                          .then = std::move(then)});
}

void colourIn(const Script& self, const RecipeTable& table, Completion next) {
  if (table.drop.sparkleFirst) playParticles(self, "pt1");
  playSound(self, "dropsound");
  if (!table.drop.sparkleFirst) playParticles(self, "pt1");
  hide(self, "drop");
  show(self, "BowlColr");
  setLocal(self, "drop", 0, 0);
  if (auto* colour = need(self, "Color"))
    tween::MoveTo(*colour, {.x = table.drop.colourX,
                            .y = 1.87,
                            .time = 1,
                            .delay = 1,
                            .ease = Ease::Linear,
                            .space = Space::Local,
                            .then = std::move(next)});
}

void entrySlide(const Script& self, const RecipeTable& table, std::string_view item, Completion then) {
  if (auto* o = need(self, item))
    tween::MoveTo(*o, {.x = table.slideX,
                       .y = kTableY,
                       .time = 1,
                       .delay = 0.5,
                       .ease = table.slideEase,
                       .then = std::move(then)});
}

void addItemDrag(const Script& self, const RecipeTable& table, std::string_view item) {
  if (table.colorCase && item == "Color") {
    // The child drags the dropper, not the colour bottle.
    if (auto* picker = need(self, "Colorpicker")) {
      picker->add<ScaleBtnEffect>();
      addDrag(*picker, table.drag);
    }
    return;
  }
  addDrag(self, item, table.drag);
}

void exitSlide(const Script& self, std::string_view item, double delay, Completion then) {
  if (auto* o = need(self, item))
    tween::MoveTo(*o, {.x = kAwayX,
                       .y = kTableY,
                       .time = 1,
                       .delay = delay,
                       .ease = Ease::InElastic,
                       .then = std::move(then)});
}

void beaterArrival(const Script& self, const RecipeTable& table, Completion then) {
  if (auto* beater = need(self, "beater"))
    tween::MoveTo(*beater, {.x = 2.994933,
                            .y = 1.110148,
                            .time = 1,
                            .delay = 0.5,
                            .ease = table.beaterEase,
                            .then = std::move(then)});
}

void beaterDrag(const Script& self, const RecipeTable& table) { addDrag(self, "beater", table.drag); }

void beaterCase(const Script& self, const RecipeTable& table) {
  playSound(self, table.praise);
  removeDrag(self, "beater", table.drag);
  setCollider(self, "beaterani", false);
  setLocal(self, "beater", -0.77, 0.1489292);
  show(self, "Arrow");
  setButton(self, "beater", true);
}

void beating(const Script& self, const RecipeTable& table) {
  playSound(self, "beatersound");
  hide(self, "Arrow");
  show(self, "floorani");
  setButton(self, "beater", false);
  playAnimation(self, "beaterani");
  playAnimation(self, "floorani");
  for (std::string_view layer : table.bowlLayers)
    if (!layer.empty()) hide(self, layer);
}

void finishSlime(const Script& self, const RecipeTable& table, Completion then) {
  stopSound(self, "beatersound");
  if (table.particles == EndParticles::PlayPt2)
    playParticles(self, "pt2");
  else
    stopParticles(self, "pt1");
  stopAnimation(self, "beaterani");
  stopAnimation(self, "floorani");
  if (auto* s = part<Sprite>(self, "beaterani")) s->setFrame("Layer-0");
  if (auto* s = part<Sprite>(self, "floorani")) s->setFrame(table.colourFrame);
  if (auto* slime = need(self, "floorani"))
    tween::ScaleTo(*slime, {.x = 0.9, .y = 0.6, .time = 0.2, .ease = Ease::Linear});
  if (auto* beater = need(self, "beater"))
    tween::MoveTo(*beater, {.x = -6.44004,
                            .y = 4.426009,
                            .time = 2,
                            .delay = 0.5,
                            .ease = Ease::Linear,
                            .then = std::move(then)});
}

void nextSlide(Script& self) {
  if (auto* next = need(self, "Next")) slideNextIn(*next);
}

void leave(const Script& self, const RecipeTable& table) {
  auto& store = self.engine().store();
  // Only the exact previous level unlocks the next recipe: replays never skip or go back.
  if (table.levelFrom != 0 && store.get("level") == table.levelFrom) store.set("level", table.levelTo);
  self.engine().loadScene(table.nextScene);
}

void placeArrow(const Script& self, double x, double y) {
  GameObject* arrow = need(self, "Arrow");
  if (!arrow) return;
  hide(self, "Arrow");
  tween::Stop(*arrow);
  if (arrow->get<DownArrowEffect>()) arrow->remove<DownArrowEffect>();
  if (arrow->get<LeftArrowEffect>()) arrow->remove<LeftArrowEffect>();
  arrow->setPosition({x, y, 0});
  // Added after the move: the effect bobs about where the arrow is when it starts.
  arrow->add<DownArrowEffect>();
  hide(self, "Arrow");
}

}  // namespace gloop::recipe
