/*
 * Handles what is dropped into the floor bowl, choosing the case by the name of the object that
 * enters. A bottle lands and tips, and its layer method then starts the stream and hands over to
 * the floorslim manager, which ends the pour and brings the next ingredient. The spoon never goes
 * back to the manager: its sequence ends by calling next_item on this script, which brings in the
 * beater.
 */
#include "recipes/floorslim/floorslim_pouring.h"

#include "platform/scene_lookup.h"
#include "platform/tween/sequence.h"
#include "recipes/floorslim/floorslim.h"

namespace gloop {

using namespace recipe;

void FloorslimPouring::describe(Describe<FloorslimPouring>& d) {
  d.method("showoillayer", &FloorslimPouring::showoillayer)
      .method("showwaterlayer", &FloorslimPouring::showwaterlayer)
      .method("showfloor", &FloorslimPouring::showfloor);
  caseReaches(d, "botel", {"amazing", "oilani", "watersound", "bowloil", "FloorSlime"});
  caseReaches(d, "water", {"hurrah", "wcap", "Box", "waterani", "watersound", "bfwater", "FloorSlime"});
  caseReaches(d, "Spoon", {"rbest", "floors", "bfloor", "pt1"});
}

void FloorslimPouring::cases(GameObject& other) {
  if (other.name() == "oil") {
    playSound(*this, "amazing");
    tipBottle("botel", &FloorslimPouring::showoillayer);
  }
  if (other.name() == "waterlayer") {
    playSound(*this, "hurrah");
    tipBottle("water", &FloorslimPouring::showwaterlayer);
    GameObject& cap = need(*this, "wcap");
    tween::MoveTo(cap, {.x = 0, .y = 8, .time = 0.5, .delay = 0.5, .ease = Ease::Linear});
    // Nothing more goes in until the spoon has dipped.
    setCollider(*this, "Box", false);
  }
  if (other.name() == "floors") tipSpoon();
}

void FloorslimPouring::tipBottle(std::string_view bottle, void (FloorslimPouring::*done)()) {
  // Landing comes first: it ends the drag, so the player can't pull the bottle away while it tips.
  land(*this, table(), bottle);
  GameObject& b = need(*this, bottle);
  tween::RotateTo(b, {.z = 90, .time = 1, .delay = 0.5, .ease = Ease::Linear, .then = then(*this, done)});
}

void FloorslimPouring::pourLayer(std::string_view stream, std::string_view layer, const std::string& bottle) {
  show(*this, stream);
  playAnimation(*this, stream);
  playSound(*this, "watersound");
  GameObject& l = need(*this, layer);
  tween::ScaleTo(l, {.x = 1, .y = 1, .time = 2, .delay = 0.5, .ease = Ease::Linear});
  // The manager picks the stream to stop by its own `name1`; the name passed here only tells it
  // which bottle to turn upright.
  lookup::part<floorslim>(*this, "FloorSlime").seedhibottel(bottle);
}

void FloorslimPouring::showoillayer() { pourLayer("oilani", "bowloil", "botel"); }

void FloorslimPouring::showwaterlayer() { pourLayer("waterani", "bfwater", "water"); }

void FloorslimPouring::tipSpoon() {
  playSound(*this, "rbest");
  land(*this, table(), "Spoon");
  // Down from the 50 and 51 that spoonwork sets for the drag, still with the spoonful one above
  // the spoon.
  setOrder(*this, "Spoon", 6);
  setOrder(*this, "floors", 7);
  // The spoonful slides in; half way there the layer starts to grow, and the
  // spoon leaves half a second after it has grown.
  tween::Sequence dip;
  // Counted from the landing, the spoonful moves from 0.5 to 1.5, the layer grows from 1 to 2, and
  // the spoon leaves from 2.5 to 3.5, when next_item runs.
  dip.wait(0.5)
      .alongside(need(*this, "floors"), TweenOp::MoveTo,
                 {.x = -1.057734,
                  .y = -1.686228,
                  .time = 1,
                  .ease = Ease::Linear,
                  .then = then(*this, &FloorslimPouring::showfloor)})
      .wait(0.5)
      .step(need(*this, "bfloor"), TweenOp::ScaleTo, {.x = 0.7, .y = 0.7, .time = 1, .ease = Ease::Linear})
      .wait(0.5)
      .step(need(*this, "Spoon"), TweenOp::MoveTo,
            {.x = 7,
             .y = -1.686228,
             .time = 1,
             .ease = Ease::Linear,
             .then = then(*this, &FloorslimPouring::next_item)});
}

void FloorslimPouring::showfloor() {
  playParticles(*this, "pt1");
  hide(*this, "floors");
}

}  // namespace gloop
