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
      .reaches({"watersound", "pt1", "Arrow1", "Arrow", "Bowlslain", "FreshnerAni", "DetergentAni", "Next",
                "Detergent"});
}

void detergentslim::pour(std::string_view bottle, std::string_view open, std::string_view stream, double fill,
                         double away) {
  playSound(*this, "watersound");
  playParticles(*this, "pt1");
  hide(*this, "Arrow1");
  hide(*this, "Arrow");
  show(*this, stream);
  setButton(*this, bottle, false);
  playAnimation(*this, stream);
  hide(*this, bottle);
  show(*this, open);
  GameObject& layer = need(*this, "Bowlslain");
  tween::ScaleTo(layer, {.x = fill, .y = fill, .time = 2, .delay = 0.5, .ease = Ease::Linear});
  invoke(&detergentslim::AwayShampo, away);
}

void detergentslim::FreshnerBtn() { pour("AirFreshner", "AirFreshneropen", "FreshnerAni", 0.5, 2.5); }

void detergentslim::DetergentBtn() { pour("Detergent", "Detergentopen", "DetergentAni", 1, 2); }

void detergentslim::AwayShampo() {
  stopSound(*this, "watersound");
  hide(*this, "FreshnerAni");
  hide(*this, "DetergentAni");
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

void detergentslim::showRateUs() { rating::showRateUs(engine(), rateUsBox, &need(*this, "Next")); }

}  // namespace gloop
