/*
 * Receives the bowl when the trigger on FreezerBox meets Box: restacks its sprites, lands it,
 * sinks it onto the shelf and moves the hint arrow through coconutfreezing. The freezerbtn flag is
 * set at once, but the door's button comes back only in onbtn, when the sinking is over.
 */
#include "recipes/coconutfreezing/freezer.h"

#include "components/drag.h"
#include "components/game_manager.h"
#include "platform/scene_lookup.h"
#include "platform/tween/sequence.h"
#include "recipes/coconutfreezing/coconutfreezing.h"
#include "recipes/skeleton/recipe_steps.h"

namespace gloop {

using namespace lookup;

namespace {
// The bowl comes to rest on the freezer's shelf; the freezer's box stays open.
constexpr recipe::Landing kBowlInFreezer{"Bowl", "", 0.92, 0.71};
}  // namespace

void freezer::describe(Describe<freezer>& d) {
  d.method("onbtn", &freezer::onbtn)
      .reaches({"Bowl", "Bowlf", "BowlColr", "Arrow1", "CocoNutFreezing", "Ldoor"});
}

void freezer::onTriggerEnter(GameObject& other) {
  if (gameObject().name() != "FreezerBox" || other.name() != "Box") return;

  GameObject& bowl = object(*this, "Bowl");
  // Orders 15, 16 and 17 place BowlColr between Bowl and Bowlf.
  part<Sprite>(bowl).order = 15;
  part<Sprite>(*this, "Bowlf").order = 17;
  part<Sprite>(*this, "BowlColr").order = 16;
  hide(*this, "Arrow1");
  recipe::land(*this, kBowlInFreezer, recipe::DragKind::Floor);

  // It shrinks, and half way through sinks onto the shelf.
  tween::Sequence sink;
  // The shrinking runs from 1 to 2; alongside does not hold up the next wait, so the sinking runs
  // from 1.5 to 2.5 and then calls onbtn.
  sink.wait(1)
      .alongside(bowl, TweenOp::ScaleTo,
                 {.x = 0.5, .y = 0.5, .time = 1, .ease = Ease::Linear, .space = Space::Local})
      .wait(0.5)
      .step(bowl, TweenOp::MoveTo,
            {.x = 0.92,
             .y = -2.04,
             .time = 1,
             .ease = Ease::Linear,
             .space = Space::Local,
             .then = then(*this, &freezer::onbtn)});
  GameManager::of(*this).freezerbtn = true;

  part<coconutfreezing>(*this, "CocoNutFreezing").downArrow(3.3, -0.1855244);
}

void freezer::onbtn() { part<TapButton>(*this, "Ldoor").setEnabled(true); }

}  // namespace gloop
