/*
 * Runs the manager's side of the clear-glue scene: a tap on the freshener sprays the bowl and
 * books AwayShampo, which sends the item away, and next_item asks for Color.
 */
#include "recipes/clearglue/clearglue.h"

#include "platform/tween/tween.h"

namespace gloop {

using namespace recipe;

void clearglue::describe(Describe<clearglue>& d) {
  d.method("FreshnerBtn", &clearglue::FreshnerBtn)
      .method("AwayShampo", &clearglue::AwayShampo)
      .method("next_item", &clearglue::next_item)
      .reaches(
          {"spray", "spraysound", "Arrow", "Arrow1", "AirFreshner", "BowlSpray", "Color", "Colorpicker"});
}

void clearglue::FreshnerBtn() {
  playParticles(*this, "spray");
  playSound(*this, "spraysound");  // left to play out
  hide(*this, "Arrow");
  hide(*this, "Arrow1");
  setButton(*this, "AirFreshner", false);
  GameObject& layer = need(*this, "BowlSpray");
  tween::ScaleTo(layer, {.x = 1, .y = 1, .time = 3, .ease = Ease::Linear});
  // Booked at 2 while the layer takes 3 to grow, so the item is sent off before the growth ends.
  invoke(&clearglue::AwayShampo, 2);
}

void clearglue::AwayShampo() { sendItemAway(); }

void clearglue::next_item() { aajaitem("Color"); }

}  // namespace gloop
