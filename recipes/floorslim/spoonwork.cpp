/*
 * Fills the spoon when it is dragged onto the third ingredient. The trigger takes the spoon out of
 * the player's hands and plays a dip down and up; showfloor reveals the spoonful at the bottom,
 * and add_drag makes the spoon draggable again once it is back up.
 */
#include "recipes/floorslim/spoonwork.h"

#include <array>

#include "platform/engine.h"
#include "platform/scene_lookup.h"
#include "platform/tween/sequence.h"
#include "recipes/floorslim/floorslim.h"
#include "recipes/skeleton/recipe_steps.h"

namespace gloop {

using namespace recipe;

void spoonwork::describe(Describe<spoonwork>& d) {
  d.method("showfloor", &spoonwork::showfloor)
      .method("add_drag", &spoonwork::add_drag)
      .reaches({"Spoon", "floor", "Box", "FloorSlime", "pt1", "floors", "floorpouring"});
}

void spoonwork::onTriggerEnter(GameObject& other) {
  if (gameObject().name() != "floor" || other.tag() != "floorspoon") return;
  static constexpr std::array<std::string_view, 5> kPraise{"amazing", "hurrah", "rbest", "goodwork",
                                                           "nicework"};
  // The draw less one is the index: 1 plays "amazing", 5 plays "nicework".
  playSound(*this, kPraise[static_cast<size_t>(engine().randomRange(1, 6) - 1)]);
  // Without this the player could drag the spoon against the dip's own motion.
  removeDrag(*this, "Spoon", DragKind::Floor);
  setCollider(*this, "floor", false);  // one dip only
  // Opens the bowl again, which FloorslimPouring closed when the water went in.
  setCollider(*this, "Box", true);
  setOrder(*this, "Spoon", 7);
  setLocal(*this, "Spoon", 1.988504, -0.6440702);
  GameObject& spoon = need(*this, "Spoon");
  tween::Sequence dip;
  // The spoon goes down from 0.5 to 1, rests, and rises from 1.5 to 2.
  dip.wait(0.5)
      .step(spoon, TweenOp::MoveTo,
            {.x = 1.988504,
             .y = -1.13,
             .time = 0.5,
             .ease = Ease::Linear,
             .then = then(*this, &spoonwork::showfloor)})
      .wait(0.5)
      .step(spoon, TweenOp::MoveTo,
            {.x = 1.988504,
             .y = -0.6440702,
             .time = 0.5,
             .ease = Ease::Linear,
             .then = then(*this, &spoonwork::add_drag)});
  lookup::part<floorslim>(*this, "FloorSlime").downArrow(-1.16f, 0.75f);
}

void spoonwork::showfloor() {
  playParticles(*this, "pt1");
  show(*this, "floors");
  playSound(*this, "floorpouring");
}

void spoonwork::add_drag() {
  addDrag(*this, "Spoon", DragKind::Floor);
  setOrder(*this, "Spoon", 50);
  setOrder(*this, "floors", 51);  // the spoonful lies in the spoon, not under it
}

}  // namespace gloop
