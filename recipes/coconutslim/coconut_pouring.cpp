#include "recipes/coconutslim/coconut_pouring.h"

#include "platform/tween/tween.h"
#include "recipes/coconutslim/coconut.h"

namespace gloop {

using namespace recipe;

void CoconutPouring::describe(Describe<CoconutPouring>& d) {
  d.method("saltpartical", &CoconutPouring::saltpartical)
      .method("stopsalt", &CoconutPouring::stopsalt)
      .method("awayitem", &CoconutPouring::awayitem)
      .method("showdrop", &CoconutPouring::showdrop);
}

void CoconutPouring::cases(GameObject& other) {
  if (other.name() == "Box1") shakeSalt();
  if (other.name() == "Box2") placeShampoo();
  if (other.name() == "drop") dropColour();
}

void CoconutPouring::shakeSalt() {
  playSound(*this, "amazing");
  land(*this, table(), "Salt");
  GameObject* salt = need(*this, "Salt");
  GameObject* layer = need(*this, "BowlSalt");
  if (!salt || !layer) return;
  tween::RotateTo(*salt, {.z = 110,
                          .time = 1,
                          .delay = 0.5,
                          .ease = Ease::Linear,
                          .then = then(*this, &CoconutPouring::saltpartical)});
  // A punch takes no speed: it shakes once a second, looping until the scene ends.
  tween::PunchPosition(*salt, {.y = 0.5, .speed = 3, .delay = 1.5, .loop = Loop::Loop});
  tween::ScaleTo(*layer, {.x = 1,
                          .y = 1,
                          .time = 2,
                          .delay = 1.5,
                          .ease = Ease::Linear,
                          .then = then(*this, &CoconutPouring::stopsalt)});
  exitSlide(*this, "Salt", 3.5, then(*this, &CoconutPouring::awayitem));
}

void CoconutPouring::placeShampoo() {
  playSound(*this, "hurrah");
  show(*this, "Arrow");
  land(*this, table(), "Shampo");
  setButton(*this, "Shampo", true);
}

void CoconutPouring::dropColour() {
  playSound(*this, "rbest");
  land(*this, table(), "Colorpicker");
  if (auto* picker = need(*this, "Colorpicker")) tween::Pause(*picker);
  setOrder(*this, "drop", 7);
  if (auto* drop = need(*this, "drop"))
    tween::MoveTo(*drop, {.x = 0,
                          .y = -2.75,
                          .time = 1.5,
                          .delay = 1,
                          .ease = Ease::Linear,
                          .space = Space::Local,
                          .then = then(*this, &CoconutPouring::showdrop)});
}

void CoconutPouring::saltpartical() {
  playSound(*this, "saltsound");
  playParticles(*this, "saltpartical");
}

void CoconutPouring::stopsalt() { stopSound(*this, "saltsound"); }

void CoconutPouring::awayitem() {
  playParticles(*this, "pt1");
  if (auto* m = need(*this, "CoconutSlim"))
    if (auto* s = m->get<coconut>()) s->aajaitem("Shampo");
}

void CoconutPouring::showdrop() {
  playSound(*this, "dropsound");
  playParticles(*this, "pt1");
  hide(*this, "drop");
  show(*this, "BowlColr");
  setLocal(*this, "drop", 0, 0);
  if (auto* colour = need(*this, "Color"))
    tween::MoveTo(*colour, {.x = 10,
                            .y = 1.87,
                            .time = 1,
                            .delay = 1,
                            .ease = Ease::Linear,
                            .space = Space::Local,
                            .then = then(*this, &CoconutPouring::next_item)});
}

}  // namespace gloop
