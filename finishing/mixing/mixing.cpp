/*
 * Runs the mixing scene as a chain of tween callbacks around the shared bowlcount. Each bowl
 * slides in through aajabowl and becomes draggable in add_drag; mixingBowl then pours it, raises
 * the count and calls aajabowl again. Once the count passes kBowls, the same method brings the
 * beater instead. BeaterBtn starts the mixing, awaybeater ends it after a delay, and aajanext
 * brings in the way onward.
 */
#include "finishing/mixing/mixing.h"

#include "components/drag.h"
#include "components/game_manager.h"
#include "platform/engine.h"
#include "platform/tween/tween.h"
#include "shell/next_button.h"

namespace gloop {

void mixing::describe(Describe<mixing>& d) {
  d.method("aajabowl", &mixing::aajabowl)
      .method("add_drag", &mixing::add_drag)
      .method("beater_drag", &mixing::beater_drag)
      .method("BeaterBtn", &mixing::BeaterBtn)
      .method("awaybeater", &mixing::awaybeater)
      .method("aajanext", &mixing::aajanext)
      .method("nextbtn", &mixing::nextbtn)
      .ref(&mixing::pt2)
      .ref(&mixing::letsplay)
      .ref(&mixing::beatersound)
      .ref(&mixing::beater)
      .ref(&mixing::whisk)
      .ref(&mixing::slime)
      .ref(&mixing::arrow)
      .ref(&mixing::next)
      .ref(&mixing::bowls)
      .ref(&mixing::streams)
      .ref(&mixing::layers)
      .adds<final_drag>();
}

// No per-frame step: this scene keeps the orientation the detergent scene set.
void mixing::start() {
  pt2->play();
  letsplay->play();
  // Must come before aajabowl, which reads it. The counter outlives the scene, so a second visit
  // in the same run would otherwise start from the old count of 5 and go straight to the beater.
  GameManager::of(*this).bowlcount = 1;
  aajabowl();
}

void mixing::aajabowl() {
  int n = GameManager::of(*this).bowlcount;
  if (n <= kBowls) {
    // The count starts at 1 and the list at 0: count 3 moves bowls[2], which is Bowl3.
    tween::MoveTo(*bowls[static_cast<size_t>(n - 1)], {.x = -3.13,
                                                       .y = -1.681237,
                                                       .time = 1,
                                                       .delay = 0.5,
                                                       .ease = Ease::OutBounce,
                                                       .then = then(*this, &mixing::add_drag)});
    return;
  }
  tween::MoveTo(beater.object(), {.x = -2.722776,
                                  .y = 0.9433858,
                                  .time = 1,
                                  .delay = 0.5,
                                  .ease = Ease::OutBounce,
                                  .then = then(*this, &mixing::beater_drag)});
}

// Runs when the slide has ended, so the finger and the tween don't both move the bowl. The count
// still names this bowl, because it rises only after the pour. The stream's collider goes on here
// since its contact is what starts that pour.
void mixing::add_drag() {
  auto n = static_cast<size_t>(GameManager::of(*this).bowlcount - 1);
  bowls[n]->add<final_drag>();
  streams[n]->setEnabled(true);
}

void mixing::beater_drag() {
  beater.object().add<final_drag>();
  // Only now can the whisk land in the bowl: never before the fourth bowl.
  whisk.get<BoxCollider>().setEnabled(true);
}

void mixing::BeaterBtn() {
  beatersound->play();
  arrow->hide();
  slime->show();
  // Off for the whole mixing, so the button can't start a second run and queue another awaybeater.
  beater->setEnabled(false);
  whisk.get<Animator>().play();
  slime.get<Animator>().play();
  for (int layer : {3, 0, 1, 2}) layers[static_cast<size_t>(layer)]->hide();  // b4 first, then b1 to b3
  invoke(&mixing::awaybeater, 4);
}

void mixing::awaybeater() {
  beatersound->stop();
  pt2->play();
  whisk.get<Animator>().stop();
  slime.get<Animator>().stop();
  // A stopped animation could leave any of its frames showing, so both sprites are given a fixed
  // resting picture.
  whisk->setFrame("Layer-0");
  slime->setFrame("color-slime");
  tween::ScaleTo(slime.object(), {.x = 0.9, .y = 0.9, .time = 0.2, .ease = Ease::Linear});
  // The next button waits for the beater to be gone: 0.5 s of delay plus 2 s of travel.
  tween::MoveTo(beater.object(), {.x = -6.44004,
                                  .y = 4.426009,
                                  .time = 2,
                                  .delay = 0.5,
                                  .ease = Ease::Linear,
                                  .then = then(*this, &mixing::aajanext)});
}

void mixing::aajanext() { slideNextIn(*next); }

void mixing::nextbtn() { engine().loadScene("moulding"); }

}  // namespace gloop
