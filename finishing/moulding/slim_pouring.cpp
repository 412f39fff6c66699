/*
 * Takes the mould in play from pouring to shaping. The bowl entering the box starts a tilt, whose
 * end calls startAni; a timed call to stopAni then ends the stream and sends the bowl away, and
 * AddScalerDrag follows. The shaping callback hands control back to the manager, which moves on to
 * the next mould.
 */
#include "finishing/moulding/slim_pouring.h"

#include <string>

#include "components/drag.h"
#include "components/game_manager.h"
#include "platform/scene_lookup.h"
#include "platform/tween/sequence.h"

namespace gloop {

namespace {
// The count starts at 1 and the lists at 0, so mould 3 uses index 2. A count of 0 would wrap to a
// huge index: call this only once aajaitem has raised it.
size_t inPlay(const Component& by) { return static_cast<size_t>(GameManager::of(by).slimcount - 1); }
}  // namespace

void SlimPouring::describe(Describe<SlimPouring>& d) {
  d.method("startAni", &SlimPouring::startAni)
      .method("stopAni", &SlimPouring::stopAni)
      .method("AddScalerDrag", &SlimPouring::AddScalerDrag)
      .ref(&SlimPouring::arrow)
      .ref(&SlimPouring::bowl)
      .ref(&SlimPouring::material)
      .ref(&SlimPouring::scaler)
      .ref(&SlimPouring::stream)
      .ref(&SlimPouring::manager)
      .ref(&SlimPouring::fillings)
      .ref(&SlimPouring::slimes)
      .adds<moulding_drag>();
}

void SlimPouring::onTriggerEnter(GameObject& other) {
  arrow->hide();
  if (gameObject().name() != "Box" || other.name() != "Box1") return;
  arrow->hide();
  // Box and dragging both go before the tilt, leaving the bowl to the tween alone; add_drag
  // restores them for the next mould.
  lookup::part<BoxCollider>(gameObject()).setEnabled(false);
  bowl->remove<moulding_drag>();
  bowl->setLocalPosition({-1.4, -0.3, 0});
  tween::RotateTo(
      *bowl,
      {.z = -60, .time = 1, .delay = 0.5, .ease = Ease::Linear, .then = then(*this, &SlimPouring::startAni)});
}

void SlimPouring::startAni() {
  stream->show();
  stream.get<Animator>().play();
  // The filling ends at 0.5 + 1.5 = 2 seconds, just when stopAni is due below; change these times
  // together.
  tween::ScaleTo(*fillings[inPlay(*this)],
                 {.x = 0.8, .y = 0.8, .time = 1.5, .delay = 0.5, .ease = Ease::Linear});
  tween::ScaleTo(*material, {.x = 0.9, .y = 0.9, .time = 1, .delay = 0.5, .ease = Ease::Linear});
  invoke(&SlimPouring::stopAni, 2);
}

void SlimPouring::stopAni() {
  stream->hide();
  stream.get<Animator>().stop();
  std::string n = std::to_string(GameManager::of(*this).slimcount);
  log("show ticki" + n + n + n);
  tween::Sequence away;
  away.wait(0.5)
      .step(*bowl, TweenOp::RotateTo, {.z = 0, .time = 1, .ease = Ease::Linear})
      .step(*bowl, TweenOp::MoveTo,
            {.x = -7.12,
             .y = -1.9,
             .time = 1,
             .ease = Ease::Linear,
             .then = then(*this, &SlimPouring::AddScalerDrag)});
}

void SlimPouring::AddScalerDrag() {
  arrow->show();
  auto* drag = scaler->add<moulding_drag>();
  moulding* m = &*manager;
  // The slime is picked now, while slimcount still names this mould; sendingaway leads to the next
  // count.
  drag->shaping = moulding_drag::Shaping{&slimes[inPlay(*this)].object(), [m] { m->sendingaway(); }};
  // The arrow points at the mould: it goes while the scaler is held over it,
  // so it never covers the slime being shaped, and comes back when let go.
  drag->hint = &*arrow;
  tween::ScaleTo(*material, {.x = 1, .y = 1, .time = 1, .delay = 0.5, .ease = Ease::Linear});
}

}  // namespace gloop
