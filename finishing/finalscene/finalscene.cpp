#include "finishing/finalscene/finalscene.h"

#include "components/game_manager.h"
#include "finishing/curtain.h"
#include "platform/scene_lookup.h"
#include "platform/tween/tween.h"

namespace gloop {

using namespace finishing;
using namespace lookup;

void finalscene::describe(Describe<finalscene>& d) {
  d.method("aajabtnz", &finalscene::aajabtnz)
      .method("showAdd", &finalscene::showAdd)
      .method("Homebtn", &finalscene::Homebtn)
      .method("ReplayBtn", &finalscene::ReplayBtn)
      .field("Loading", &finalscene::Loading)
      .field("fill", &finalscene::fill)
      .field("isok", &finalscene::isok)
      .reaches({"pt1", "letsplay", "pt2", "Home", "Replay"});
}

void finalscene::start() {
  isok = raiseCurtain(*this, Loading, fill);
  playParticles(*this, "pt1");
  playSound(*this, "letsplay");
  GameManager::of(*this).placingcount = 0;
}

void finalscene::update() {
  engine().requestOrientation("landscape-left");
  if (isok) isok = stepCurtain(*this, *Loading, *fill);
}

void finalscene::aajabtnz() {
  playParticles(*this, "pt2");
  log("Show Chart1");
  tween::MoveTo(object(*this, "Home"),
                {.x = -0.79, .y = -1.95, .time = 1, .delay = 0.1, .ease = Ease::OutElastic});
  tween::MoveTo(object(*this, "Replay"), {.x = 1.04,
                                          .y = -1.95,
                                          .time = 1,
                                          .delay = 0.3,
                                          .ease = Ease::OutElastic,
                                          .then = then(*this, &finalscene::showAdd)});
}

void finalscene::showAdd() { log("Show Chart"); }

void finalscene::Homebtn() { engine().loadScene("mainmenu"); }

void finalscene::ReplayBtn() { engine().loadScene("selection"); }

}  // namespace gloop
