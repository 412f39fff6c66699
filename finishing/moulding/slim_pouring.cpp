/*
 * Carries one pour from landing to shaping. The trigger locks the bowl in place and tilts it,
 * startAni runs the stream while the slime grows, stopAni ends the stream and sends the bowl off,
 * and AddScalerDrag gives the player the scaler. slimcount is only read here, so the steps of one
 * pour work on the same mould.
 */
#include "finishing/moulding/slim_pouring.h"

#include <string>

#include "components/drag.h"
#include "components/game_manager.h"
#include "finishing/moulding/moulding.h"
#include "platform/scene_lookup.h"
#include "platform/tween/tween.h"

namespace gloop {

using namespace lookup;

void SlimPouring::describe(Describe<SlimPouring>& d) {
  d.method("startAni", &SlimPouring::startAni)
      .method("stopAni", &SlimPouring::stopAni)
      .method("AddScalerDrag", &SlimPouring::AddScalerDrag)
      .reaches({"Arrow", "Bowl", "MaterialAni", "Material", "Scaler"})
      .invokes({"stopAni"})
      // The scaler's drag it adds shapes the slime "nn" of mould n, then tells the manager.
      .adds<moulding_drag>()
      .calls("Moulding", "sendingaway");
  for (int n = 1; n <= moulding::kMoulds; ++n) d.reaches({"0" + std::to_string(n), twice(n)});
}

void SlimPouring::onTriggerEnter(GameObject& other) {
  hide(*this, "Arrow");
  if (gameObject().name() != "Box" || other.name() != "Box1") return;
  hide(*this, "Arrow");
  // No second landing can start another pour; moulding::add_drag turns the collider on again for
  // the next mould.
  part<BoxCollider>(gameObject()).setEnabled(false);
  GameObject& bowl = object(*this, "Bowl");
  // The drag goes before the position is set and the tilt starts, so that it cannot move the bowl
  // against them.
  bowl.remove<moulding_drag>();
  bowl.setLocalPosition({-1.4, -0.3, 0});
  tween::RotateTo(
      bowl,
      {.z = -60, .time = 1, .delay = 0.5, .ease = Ease::Linear, .then = then(*this, &SlimPouring::startAni)});
}

void SlimPouring::startAni() {
  GameObject& stream = object(*this, "MaterialAni");
  part<Sprite>(stream).show();
  part<Animator>(stream).play();
  int n = GameManager::of(*this).slimcount;
  // For mould 3 this grows object "03". The growth ends at 0.5 + 1.5 = 2, the moment stopAni is
  // due, so stream and slime finish together.
  tween::ScaleTo(object(*this, "0" + std::to_string(n)),
                 {.x = 0.8, .y = 0.8, .time = 1.5, .delay = 0.5, .ease = Ease::Linear});
  tween::ScaleTo(object(*this, "Material"),
                 {.x = 0.9, .y = 0.9, .time = 1, .delay = 0.5, .ease = Ease::Linear});
  invoke("stopAni", 2);
}

void SlimPouring::stopAni() {
  GameObject& stream = object(*this, "MaterialAni");
  part<Sprite>(stream).hide();
  part<Animator>(stream).stop();
  std::string n = std::to_string(GameManager::of(*this).slimcount);
  log("show ticki" + n + n + n);
  GameObject& bowl = object(*this, "Bowl");
  tween::RotateTo(bowl, {.z = 0, .time = 1, .delay = 0.5, .ease = Ease::Linear});
  // The delay of 1.5 lets the bowl finish turning upright before it leaves. AddScalerDrag waits
  // for the end of the move, so the scaler cannot be dragged while the bowl is still there.
  tween::MoveTo(bowl, {.x = -7.12,
                       .y = -1.9,
                       .time = 1,
                       .delay = 1.5,
                       .ease = Ease::Linear,
                       .then = then(*this, &SlimPouring::AddScalerDrag)});
}

void SlimPouring::AddScalerDrag() {
  show(*this, "Arrow");
  object(*this, "Scaler").add<moulding_drag>();
  tween::ScaleTo(object(*this, "Material"), {.x = 1, .y = 1, .time = 1, .delay = 0.5, .ease = Ease::Linear});
}

}  // namespace gloop
