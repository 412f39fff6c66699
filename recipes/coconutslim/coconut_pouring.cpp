/*
 * Answers each object that enters the coconut bowl, choosing the case by name. The salt tilts,
 * shakes and fills its layer, then awayitem asks the coconut manager for Shampo; the shampoo is
 * only set down, and its tap is left to the manager; the colour drop passes through showdrop to
 * next_item.
 */
#include "recipes/coconutslim/coconut_pouring.h"

#include "platform/scene_lookup.h"
#include "platform/tween/sequence.h"
#include "recipes/coconutslim/coconut.h"

namespace gloop {

using namespace recipe;

void CoconutPouring::describe(Describe<CoconutPouring>& d) {
  d.method("saltpartical", &CoconutPouring::saltpartical)
      .method("stopsalt", &CoconutPouring::stopsalt)
      .method("awayitem", &CoconutPouring::awayitem)
      .method("showdrop", &CoconutPouring::showdrop);
  caseReaches(d, "Salt", {"amazing", "BowlSalt", "saltsound", "saltpartical", "pt1", "CoconutSlim"});
  caseReaches(d, "Shampo", {"hurrah"});
  caseReaches(d, "Colorpicker", {"rbest", "dropsound", "pt1", "BowlColr", "Color"});
}

void CoconutPouring::cases(GameObject& other) {
  if (other.name() == "Box1") shakeSalt();
  if (other.name() == "Box2") placeShampoo();
  if (other.name() == "drop") dropColour();
}

void CoconutPouring::shakeSalt() {
  playSound(*this, "amazing");
  land(*this, table(), "Salt");
  GameObject& salt = need(*this, "Salt");
  GameObject& layer = need(*this, "BowlSalt");
  tween::Sequence pour;
  // The tilt ends at 1.5 and starts the salt's sound and particles; the layer then grows from 1.5
  // to 3.5, where stopsalt ends the sound. The punch starts together with the layer, since
  // alongside does not delay the step after it.
  pour.wait(0.5)
      .step(salt, TweenOp::RotateTo,
            {.z = 110, .time = 1, .ease = Ease::Linear, .then = then(*this, &CoconutPouring::saltpartical)})
      // A punch takes no speed: it shakes once a second, looping until the scene ends.
      .alongside(salt, TweenOp::PunchPosition, {.y = 0.5, .speed = 3, .loop = Loop::Loop})
      .step(
          layer, TweenOp::ScaleTo,
          {.x = 1, .y = 1, .time = 2, .ease = Ease::Linear, .then = then(*this, &CoconutPouring::stopsalt)});
  exitSlide(*this, "Salt", pour.end(), then(*this, &CoconutPouring::awayitem));
}

void CoconutPouring::placeShampoo() {
  playSound(*this, "hurrah");
  show(*this, "Arrow");
  land(*this, table(), "Shampo");
  // On at once, since no tilt has to finish first; the Arrow shown above is hidden again by
  // coconut::ShampooBtn.
  setButton(*this, "Shampo", true);
}

void CoconutPouring::dropColour() {
  recipe::dropColour(*this, table(), then(*this, &CoconutPouring::showdrop));
}

void CoconutPouring::saltpartical() {
  playSound(*this, "saltsound");
  playParticles(*this, "saltpartical");
}

void CoconutPouring::stopsalt() { stopSound(*this, "saltsound"); }

void CoconutPouring::awayitem() {
  playParticles(*this, "pt1");
  lookup::part<coconut>(*this, "CoconutSlim").aajaitem("Shampo");
}

// next_item here is the inherited one, not coconut::next_item.
void CoconutPouring::showdrop() { colourIn(*this, table(), then(*this, &CoconutPouring::next_item)); }

}  // namespace gloop
