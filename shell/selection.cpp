#include "shell/selection.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/store/progress_store.h"
#include "shell/ads/ad_service.h"
#include "shell/loading_bar.h"
#include "shell/scene_helpers.h"

namespace gloop {

using namespace shellsteps;

namespace {
constexpr const char* kRecipeScenes[] = {"floorslim", "coconutslim", "clearglue", "detergentslim"};
}

void selection::describe(Describe<selection>& d) {
  d.field("Loading", &selection::Loading)
      .field("fill", &selection::fill)
      .field("isok", &selection::isok)
      .field("temp", &selection::temp)
      .field("mainback", &selection::mainback)
      .method("levelBtn", &selection::levelBtn)
      .reaches({"ClearGlue", "Detergent", "Floor", "Coconut"});
}

void selection::start() {
  temp = 0;
  if (fill) LoadingBar::reset(*fill);
  if (engine().store().get("level") == 0) engine().store().set("level", 1);
  mainback = true;
  Advertising::of(*this).showBanner();
}

void selection::update() {
  engine().requestOrientation("landscape-left");
  std::string_view next = temp >= 1 && temp <= 4 ? kRecipeScenes[temp - 1] : std::string_view{};
  if (isok && fill && LoadingBar::step(*fill, engine().deltaTime(), next)) {
    Advertising::of(*this).showInterstitial();
    if (temp >= 1 && temp <= 4) engine().loadScene(kRecipeScenes[temp - 1]);
    isok = false;
    Advertising::of(*this).hideBanner();
  }
  if (mainback && engine().input().keyPressedThisFrame(Key::Escape)) engine().loadScene(0);
}

void selection::levelBtn(int n) {
  for (const char* name : {"ClearGlue", "Detergent", "Floor", "Coconut"}) setButton(*this, name, false);
  if (Loading) Loading->setActive(true);
  isok = true;
  if (n >= 1 && n <= 4) temp = n;
}

}  // namespace gloop
