/*
 * Runs the detergent scene from the tap on a placed bottle to the arrival of the beater. A tap
 * starts a pour, which schedules AwayShampo; that clears the pour away and sends off the item held
 * in `name1`. When its exit slide is over, next_item reads the same `name1` to choose what comes
 * in next.
 */
#include "recipes/detergentslim/detergentslim.h"

#include "platform/tween/tween.h"
#include "shell/rate_us.h"

namespace gloop {

using namespace recipe;

void detergentslim::describe(Describe<detergentslim>& d) {
  d.field("rateUsBox", &detergentslim::rateUsBox)
      .method("FreshnerBtn", &detergentslim::FreshnerBtn)
      .method("DetergentBtn", &detergentslim::DetergentBtn)
      .method("AwayShampo", &detergentslim::AwayShampo)
      .method("next_item", &detergentslim::next_item)
      .method("nex_item", &detergentslim::nex_item)
      .method("Beater_drag", &detergentslim::Beater_drag)
      .method("showRateUs", &detergentslim::showRateUs)
      .ref(&detergentslim::watersound)
      .ref(&detergentslim::pt1)
      .ref(&detergentslim::arrow)
      .ref(&detergentslim::arrow1)
      .ref(&detergentslim::bowl)
      .ref(&detergentslim::next)
      .ref(&detergentslim::freshener)
      .ref(&detergentslim::detergent)
      .ref(&detergentslim::freshenerOpen)
      .ref(&detergentslim::detergentOpen)
      .ref(&detergentslim::freshenerStream)
      .ref(&detergentslim::detergentStream);
}

// The bowl finishes growing 0.5 + 2 = 2.5 after the tap. `away` counts from the same tap: the
// freshener's stream ends at 2.5 with the growth, the detergent's at 2, while the bowl still
// grows.
void detergentslim::pour(const Bottle& bottle, double fill, double away) {
  watersound->play();
  pt1->play();
  arrow1->hide();
  arrow->hide();
  bottle.stream->show();
  // Off at once, since each tap schedules its own AwayShampo and a second one would send the item
  // away twice.
  bottle.closed.get<TapButton>().setEnabled(false);
  bottle.stream.get<Animator>().play();
  bottle.closed->hide();
  bottle.open->show();
  tween::ScaleTo(*bowl, {.x = fill, .y = fill, .time = 2, .delay = 0.5, .ease = Ease::Linear});
  invoke(&detergentslim::AwayShampo, away);
}

void detergentslim::FreshnerBtn() { pour({freshener, freshenerOpen, freshenerStream}, 0.5, 2.5); }

void detergentslim::DetergentBtn() { pour({detergent, detergentOpen, detergentStream}, 1, 2); }

void detergentslim::AwayShampo() {
  watersound->stop();
  // Both pours end here, so both streams are hidden, whichever one ran.
  freshenerStream->hide();
  detergentStream->hide();
  sendItemAway();
}

void detergentslim::next_item() {
  if (name1 == "AirFreshner")
    aajaitem("Detergent");
  else if (name1 == "Detergent")
    nex_item();
}

void detergentslim::nex_item() { beaterArrival(*this, table(), then(*this, &detergentslim::Beater_drag)); }

void detergentslim::Beater_drag() { beaterDrag(*this, table()); }

void detergentslim::showRateUs() { rating::showRateUs(engine(), rateUsBox, &next.object()); }

}  // namespace gloop
