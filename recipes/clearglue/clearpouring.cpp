/*
 * Answers each object that enters the clear-glue bowl: its name picks a case, the case starts
 * tweens, and their completions carry the step on. The glue ends in awayitem, which asks the
 * clearglue manager for AirFreshner; the freshener ends with its button on, leaving the spray to
 * the manager; the colour drop goes through showdrop to next_item.
 */
#include "recipes/clearglue/clearpouring.h"

#include "platform/scene_lookup.h"
#include "platform/tween/sequence.h"
#include "recipes/clearglue/clearglue.h"

namespace gloop {

using namespace recipe;

void clearpouring::describe(Describe<clearpouring>& d) {
  d.method("gluepart", &clearpouring::gluepart)
      .method("Stopgluepart", &clearpouring::Stopgluepart)
      .method("awayitem", &clearpouring::awayitem)
      .method("freshnerbtn", &clearpouring::freshnerbtn)
      .method("showdrop", &clearpouring::showdrop);
  caseReaches(d, "GlueBottel", {"amazing", "BowlGlue", "GlueAni", "pt1", "ClearGlue"});
  caseReaches(d, "AirFreshner", {"hurrah", "AirFreshnerCap", "Arrow1"});
  caseReaches(d, "Colorpicker", {"rbest", "dropsound", "pt1", "BowlColr", "Color"});
}

// The three names exclude each other, so at most one case runs per call; a name outside them does
// nothing.
void clearpouring::cases(GameObject& other) {
  if (other.name() == "Box1") pourGlue();
  if (other.name() == "Box2") placeFreshener();
  if (other.name() == "drop") dropColour();
}

void clearpouring::pourGlue() {
  playSound(*this, "amazing");
  land(*this, table(), "GlueBottel");
  GameObject& bottle = need(*this, "GlueBottel");
  GameObject& layer = need(*this, "BowlGlue");
  tween::Sequence pour;
  // Steps follow one another: the tilt runs from 0.5 to 1.5 and starts the glue animation, the
  // layer grows until 3.5 and stops it, and the bottle is upright at 4.5, the end handed to
  // exitSlide.
  pour.wait(0.5)
      .step(bottle, TweenOp::RotateTo,
            {.z = 90, .time = 1, .ease = Ease::Linear, .then = then(*this, &clearpouring::gluepart)})
      .step(
          layer, TweenOp::ScaleTo,
          {.x = 1, .y = 1, .time = 2, .ease = Ease::Linear, .then = then(*this, &clearpouring::Stopgluepart)})
      .step(bottle, TweenOp::RotateTo, {.z = 0, .time = 1, .ease = Ease::Linear});
  exitSlide(*this, "GlueBottel", pour.end(), then(*this, &clearpouring::awayitem));
}

void clearpouring::placeFreshener() {
  playSound(*this, "hurrah");
  GameObject& can = need(*this, "AirFreshner");
  GameObject& cap = need(*this, "AirFreshnerCap");
  // Tilt and cap share delay 0.5 and time 1, so both finish at 1.5, and freshnerbtn turns the
  // button on only then.
  tween::RotateTo(can, {.z = 60,
                        .time = 1,
                        .delay = 0.5,
                        .ease = Ease::Linear,
                        .then = then(*this, &clearpouring::freshnerbtn)});
  tween::MoveTo(cap, {.x = 8.76, .y = 1.350924, .time = 1, .delay = 0.5, .ease = Ease::Linear});
  land(*this, table(), "AirFreshner");
  show(*this, "Arrow1");
}

// The recipe:: prefix is needed: unqualified, the name would find this member, which takes no
// arguments.
void clearpouring::dropColour() { recipe::dropColour(*this, table(), then(*this, &clearpouring::showdrop)); }

void clearpouring::gluepart() {
  show(*this, "GlueAni");
  playAnimation(*this, "GlueAni");
}

void clearpouring::Stopgluepart() {
  playParticles(*this, "pt1");
  hide(*this, "GlueAni");
  stopAnimation(*this, "GlueAni");
}

void clearpouring::awayitem() {
  playParticles(*this, "pt1");
  lookup::part<clearglue>(*this, "ClearGlue").aajaitem("AirFreshner");
}

void clearpouring::freshnerbtn() { setButton(*this, "AirFreshner", true); }

void clearpouring::showdrop() { colourIn(*this, table(), then(*this, &clearpouring::next_item)); }

}  // namespace gloop
