#include "shell/rate_us.h"

#include <string>

#include "components/game_manager.h"
#include "platform/engine.h"
#include "platform/parts.h"
#include "platform/script.h"
#include "platform/settings.h"
#include "platform/store/progress_store.h"
#include "shell/grown_up_gate.h"
#include "shell/scene_helpers.h"

namespace gloop {

using shellsteps::setButton;

namespace {

void setPanel(GameObject* panel, bool shown) {
  if (!panel) return;
  if (auto* s = panel->get<Sprite>()) s->color = shown ? Color::shown() : Color::hidden();
  // The panel's own buttons must not take taps while it is hidden.
  panel->setActive(shown);
}

bool isPackageChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

}  // namespace

void RateUs::describe(Describe<RateUs>& d) {
  d.field("rateUsBox", &RateUs::rateUsBox)
      .method("BtnYes", &RateUs::BtnYes)
      .method("BtnNo", &RateUs::BtnNo)
      .reaches({"Next"});
}

void RateUs::start() { rateUsLink = engine().settings().text("storePackageId"); }

std::string RateUs::storeLink(std::string_view packageId) {
  if (packageId.empty() || packageId.size() > 255) return {};
  for (char c : packageId)
    if (!isPackageChar(c)) return {};
  return "market://details?id=" + std::string(packageId);
}

void RateUs::BtnYes() {
  log("y");
  engine().store().set("rated", 1);
  if (rateUsLink.empty()) rateUsLink = engine().settings().text("storePackageId");
  std::string link = storeLink(rateUsLink);
  if (link.empty())
    log("rate us: storePackageId \"" + rateUsLink +
        "\" is not a package id (letters, digits, dots, underscores); no store page opened");
  else
    GrownUpGate::open(engine(), link);  // the store page waits for a grown-up
  setButton(*this, "Next", true);
  setPanel(rateUsBox, false);
}

void RateUs::BtnNo() {
  log("n");
  setPanel(rateUsBox, false);
  setButton(*this, "Next", true);
}

namespace rating {

void loadCounter(Engine& e) { GameManager::of(e).currentaddnumber = e.store().get("rateUsCheck"); }

void nextCheck(Engine& e, GameObject* rateUsBox, GameObject* next) {
  if (e.store().get("rated") != 0)
    setButton(next, true);
  else
    showRateUs(e, rateUsBox, next);
}

void showRateUs(Engine& e, GameObject* rateUsBox, GameObject* next) {
  GameManager& gm = GameManager::of(e);
  gm.currentaddnumber += 1;
  e.store().set("rateUsCheck", gm.currentaddnumber);
  if (!e.networkReachable()) {
    e.log("Error. Check internet connection!");
    setPanel(rateUsBox, false);
    setButton(next, true);
    return;
  }
  int32_t count = e.store().get("rateUsCheck");
  if (count % 2 != 0) {
    e.log(std::to_string(count));
    setButton(next, false);
    setPanel(rateUsBox, true);
  } else {
    setPanel(rateUsBox, false);
    setButton(next, true);
  }
  e.log("Network is ok!");
}

}  // namespace rating

}  // namespace gloop
