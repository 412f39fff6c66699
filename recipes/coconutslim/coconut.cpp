/*
 * Handles the manager's side of the coconut scene: a tap on the shampoo swaps the bottle for the
 * open one and books AwayShampo, which ends the pouring effects before sending the item off.
 * next_item acts only for the shampoo, where it makes the dropper draggable.
 */
#include "recipes/coconutslim/coconut.h"

#include "platform/tween/tween.h"

namespace gloop {

using namespace recipe;

void coconut::describe(Describe<coconut>& d) {
  d.method("ShampooBtn", &coconut::ShampooBtn)
      .method("AwayShampo", &coconut::AwayShampo)
      .method("next_item", &coconut::next_item)
      .reaches(
          {"watersound", "Arrow", "Shampo", "BowlShampo", "shampoani", "ShampoOpen", "pt1", "Colorpicker"});
}

void coconut::ShampooBtn() {
  playSound(*this, "watersound");
  hide(*this, "Arrow");
  setButton(*this, "Shampo", false);
  GameObject& layer = need(*this, "BowlShampo");
  tween::ScaleTo(layer, {.x = 1, .y = 1, .time = 3, .delay = 0.5, .ease = Ease::Linear});
  playAnimation(*this, "shampoani");
  show(*this, "shampoani");
  hide(*this, "Shampo");
  show(*this, "ShampoOpen");
  // The layer is full at 0.5 + 3 = 3.5, so sound and animation run on for half a second before
  // AwayShampo ends them.
  invoke(&coconut::AwayShampo, 4);
}

void coconut::AwayShampo() {
  if (name1 == "Shampo") {
    stopSound(*this, "watersound");
    hide(*this, "shampoani");
    stopAnimation(*this, "shampoani");
  }
  sendItemAway();
}

void coconut::next_item() {
  if (name1 != "Shampo") return;
  // The dropper is already on the table: no entry slide, it just starts to pulse.
  playParticles(*this, "pt1");
  addDropperDrag(need(*this, "Colorpicker"), DragKind::Floor);
}

}  // namespace gloop
