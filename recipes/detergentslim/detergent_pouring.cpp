/*
 * Answers each object that enters the detergent bowl, by name. The glue runs as one sequence, from
 * the cap moving off to the bottle sliding out, and its last completion asks the detergentslim
 * manager for AirFreshner. Freshener and detergent share placeBottle, which tilts the bottle,
 * lands it and shows Arrow1; the completion passed in then turns that bottle's button on.
 */
#include "recipes/detergentslim/detergent_pouring.h"

#include "platform/scene_lookup.h"
#include "platform/tween/sequence.h"
#include "recipes/detergentslim/detergentslim.h"

namespace gloop {

using namespace recipe;

void detergentpouring::describe(Describe<detergentpouring>& d) {
  d.method("gluepart", &detergentpouring::gluepart)
      .method("Stopgluepart", &detergentpouring::Stopgluepart)
      .method("awayitem", &detergentpouring::awayitem)
      .method("freshnerbtn", &detergentpouring::freshnerbtn)
      .method("detergentbtn", &detergentpouring::detergentbtn);
  caseReaches(d, "GlueBottel", {"amazing", "GlueCap", "BowlGlue", "GlueAni", "DetergentSlim"});
  caseReaches(d, "AirFreshner", {"hurrah", "Arrow1"});
  caseReaches(d, "Detergent", {"rbest", "Arrow1"});
}

void detergentpouring::cases(GameObject& other) {
  if (other.name() == "Box1") pourGlue();
  if (other.name() == "Box2") {
    // Played here because placeBottle has a sound of its own for Detergent alone, so each bottle
    // gets one.
    playSound(*this, "hurrah");
    placeBottle("AirFreshner", &detergentpouring::freshnerbtn);
  }
  if (other.name() == "Box3") {
    placeBottle("Detergent", &detergentpouring::detergentbtn);
  }
}

void detergentpouring::pourGlue() {
  playSound(*this, "amazing");
  land(*this, table(), "GlueBottel");
  tween::Sequence pour;
  // The cap is off at 1 and the glue animation starts; after the wait the layer grows from 1.5 to
  // 3.5, where the animation stops, and the bottle slides out until 4.5, when awayitem runs.
  pour.step(need(*this, "GlueCap"), TweenOp::MoveTo,
            {.x = -1.5575,
             .y = 4,
             .time = 1,
             .ease = Ease::InElastic,
             .then = then(*this, &detergentpouring::gluepart)})
      .wait(0.5)
      .step(need(*this, "BowlGlue"), TweenOp::ScaleTo,
            {.x = 1,
             .y = 1,
             .time = 2,
             .ease = Ease::Linear,
             .then = then(*this, &detergentpouring::Stopgluepart)})
      .step(need(*this, "GlueBottel"), TweenOp::MoveTo,
            {.x = 7.96,
             .y = kTableY,
             .time = 1,
             .ease = Ease::InElastic,
             .then = then(*this, &detergentpouring::awayitem)});
}

void detergentpouring::placeBottle(std::string_view bottle, void (detergentpouring::*done)()) {
  GameObject& b = need(*this, bottle);
  // done runs at 0.5 + 1 = 1.5, when the tilt is complete, so it does not turn the button on while
  // the bottle is still turning.
  tween::RotateTo(b, {.z = 90, .time = 1, .delay = 0.5, .ease = Ease::Linear, .then = then(*this, done)});
  // The detergent's praise comes after its tilt has started.
  if (bottle == "Detergent") playSound(*this, "rbest");
  // One arrow, at the next move: the bottle to tap (Arrow1), not the bowl it is in.
  hide(*this, "Arrow");
  land(*this, table(), bottle);
  show(*this, "Arrow1");
}

void detergentpouring::gluepart() {
  show(*this, "GlueAni");
  playAnimation(*this, "GlueAni");
}

void detergentpouring::Stopgluepart() {
  hide(*this, "GlueAni");
  stopAnimation(*this, "GlueAni");
}

void detergentpouring::awayitem() {
  lookup::part<detergentslim>(*this, "DetergentSlim").aajaitem("AirFreshner");
}

void detergentpouring::freshnerbtn() { setButton(*this, "AirFreshner", true); }

void detergentpouring::detergentbtn() { setButton(*this, "Detergent", true); }

}  // namespace gloop
