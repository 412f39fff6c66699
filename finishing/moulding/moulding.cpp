/*
 * Runs the round of moulds as a loop of tween callbacks around GameManager's slimcount. Each pass
 * of aajaitem raises the count, drops that mould in and brings the bowl, and add_drag then arms
 * the pouring box. Once the slime is shaped, sendingaway slides the mould off and its tween ends
 * in aajaitem again, until the moulds run out and the next button comes.
 */
#include "finishing/moulding/moulding.h"

#include <string>

#include "components/drag.h"
#include "components/game_manager.h"
#include "finishing/curtain.h"
#include "platform/engine.h"
#include "platform/tween/sequence.h"
#include "shell/next_button.h"

namespace gloop {

using namespace finishing;

void moulding::describe(Describe<moulding>& d) {
  d.method("aajaitem", &moulding::aajaitem)
      .method("add_drag", &moulding::add_drag)
      .method("sendingaway", &moulding::sendingaway)
      .method("aajanext", &moulding::aajanext)
      .method("nextbtn", &moulding::nextbtn)
      .field("Loading", &moulding::Loading)
      .field("fill", &moulding::fill)
      .field("isok", &moulding::isok)
      .ref(&moulding::pt2)
      .ref(&moulding::letsplay)
      .ref(&moulding::arrow)
      .ref(&moulding::bowl)
      .ref(&moulding::next)
      .ref(&moulding::box)
      .ref(&moulding::moulds)
      .ref(&moulding::praise)
      .ref(&moulding::praiseSparkles)
      .adds<moulding_drag>();
}

void moulding::start() {
  isok = raiseCurtain(*this, Loading, fill);
  pt2->play();
  letsplay->play();
  // Zero, because aajaitem counts up before it picks: its first call makes 1 and takes moulds[0].
  GameManager::of(*this).slimcount = 0;
  aajaitem();
}

void moulding::update() {
  engine().requestOrientation("landscape-left");
  if (isok) isok = stepCurtain(*this, *Loading, *fill);
}

void moulding::aajaitem() {
  GameManager& gm = GameManager::of(*this);
  // After the fifth mould the count becomes 6, which is past kMoulds, so the branch below must
  // return before the list is indexed.
  int n = ++gm.slimcount;
  if (n > kMoulds) {
    arrow->hide();
    aajanext();
    return;
  }
  tween::Sequence arrive;
  arrive.wait(0.5)
      .step(*moulds[static_cast<size_t>(n - 1)], TweenOp::MoveTo,
            {.x = 0.37, .y = -1.88, .time = 1, .ease = Ease::OutBounce})
      .wait(0.5)
      .step(*bowl, TweenOp::MoveTo,
            {.x = -3.12,
             .y = -1.53,
             .time = 1,
             .ease = Ease::Linear,
             .then = then(*this, &moulding::add_drag)});
}

void moulding::add_drag() {
  // SlimPouring switches the box off at each pour, so it has to come back on for every mould.
  box->setEnabled(true);
  bowl->add<moulding_drag>()->showsArrow = true;
}

void moulding::sendingaway() {
  auto r = static_cast<size_t>(engine().randomRange(1, 6) - 1);
  // One index picks both sparkles and sound, so the two lists must keep the same length and order.
  praiseSparkles[r]->play();
  praise[r]->play();
  tween::MoveTo(*moulds[static_cast<size_t>(GameManager::of(*this).slimcount - 1)],
                {.x = 6.37,
                 .y = -1.88,
                 .time = 1.5,
                 .delay = 1,
                 .ease = Ease::InElastic,
                 .then = then(*this, &moulding::aajaitem)});
}

void moulding::aajanext() { slideNextIn(*next); }

void moulding::nextbtn() { engine().loadScene("finalscene"); }

}  // namespace gloop
