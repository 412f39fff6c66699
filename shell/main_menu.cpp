#include "shell/main_menu.h"

#include "components/game_manager.h"
#include "platform/engine.h"
#include "platform/parts.h"
#include "platform/scene_lookup.h"
#include "platform/store/progress_store.h"
#include "platform/tween/tween.h"
#include "shell/ads/ad_service.h"
#include "shell/exit_dialog.h"
#include "shell/scene_helpers.h"

namespace gloop {

using namespace shellsteps;

void mainmenu::describe(Describe<mainmenu>& d) {
  d.field("privacyBtnCheck", &mainmenu::privacyBtnCheck)
      .field("start_Privacy", &mainmenu::start_Privacy)
      .method("showBtns", &mainmenu::showBtns)
      .method("Btns", &mainmenu::Btns)
      .method("PlayBtn", &mainmenu::PlayBtn)
      .method("RateBtn", &mainmenu::RateBtn)
      .method("privacyBtn", &mainmenu::privacyBtn)
      .method("okBtn", &mainmenu::okBtn)
      .method("PrivacyOk", &mainmenu::PrivacyOk)
      .method("showshadow", &mainmenu::showshadow)
      .reaches({"Textbg", "Play", "sparkle", "privacybtn", "Stars", "beaters", "Buterflys", "Bowls"});
}

void mainmenu::start() {
  engine().setMultiTouch(false);
  tween::MoveTo(
      lookup::object(*this, "Textbg"),
      {.x = -2.66, .y = 1, .time = 1, .ease = Ease::OutElastic, .then = then(*this, &mainmenu::showBtns)});
  ProgressStore& store = engine().store();
  if (!store.has("PRIVACY") && start_Privacy) start_Privacy->setActive(true);
  if (!engine().networkReachable()) return;
  if (store.has("PRIVACY")) {
    if (GameManager::of(*this).adsInitialize) {
      Advertising::of(*this).initialise();
      GameManager::of(*this).adsInitialize = false;
      store.set("PRIVACY", 1);
      log("initialize");
    }
    Advertising::of(*this).showBanner();
  } else {
    log("Not initialize");
  }
}

void mainmenu::update() { engine().requestOrientation("landscape-left"); }

void mainmenu::showBtns() {
  tween::ScaleTo(lookup::object(*this, "Play"), {.x = 1,
                                                 .y = 1,
                                                 .time = 1,
                                                 .delay = 0.1,
                                                 .ease = Ease::OutElastic,
                                                 .then = then(*this, &mainmenu::Btns)});
}

void mainmenu::Btns() {
  setColour(*this, "sparkle", Color::shown());
  tween::RotateBy(lookup::object(*this, "sparkle"),
                  {.z = -1080, .time = 10, .ease = Ease::Linear, .loop = Loop::Loop});
  auto& a = lookup::part<Animator>(*this, "Play");
  // Switched on from off, an animator has not started yet: start its clip here.
  a.setEnabled(true);
  a.play();
}

void mainmenu::PlayBtn() {
  if (isShowing(start_Privacy)) return;
  engine().loadScene("selection");
  setButton(*this, "Play", false);
  Advertising::of(*this).hideBanner();
}

void mainmenu::RateBtn() {}

void mainmenu::privacyBtn() {
  if (isShowing(start_Privacy)) return;
  if (privacyBtnCheck) privacyBtnCheck->setActive(true);
  setButton(*this, "privacybtn", false);
  setButton(*this, "Play", false);
  GameManager::of(*this).exitcheck = false;
}

void mainmenu::okBtn() {
  if (privacyBtnCheck) privacyBtnCheck->setActive(false);
  setButton(*this, "privacybtn", true);
  setButton(*this, "Play", true);
  GameManager::of(*this).exitcheck = true;
}

void mainmenu::PrivacyOk() {
  if (GameManager::of(*this).adsInitialize) {
    ProgressStore& store = engine().store();
    store.set("PRIVACY", 1);
    // An answer from the consent panel (accept or decline) is the player's; keep it.
    if (!store.has("ConsentSet")) store.set("ConsentSet", 1);
    Advertising::of(*this).initialise();
    log("initialize");
    GameManager::of(*this).adsInitialize = false;
    Advertising::of(*this).showBanner();
  }
  if (start_Privacy) start_Privacy->setActive(false);
}

void mainmenu::showshadow() {
  for (const char* name : {"Stars", "beaters", "Buterflys", "Bowls"}) setColour(*this, name, Color::shown());
}

}  // namespace gloop
