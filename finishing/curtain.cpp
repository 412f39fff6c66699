#include "finishing/curtain.h"

#include "platform/scene_lookup.h"
#include "shell/ads/ad_service.h"
#include "shell/loading_bar.h"

namespace gloop::finishing {

using namespace lookup;

bool raiseCurtain(const Script& by, GameObject* loading, GameObject* fill) {
  if (!loading || !fill) missing(std::string(by.typeName()) + " needs its \"Loading\" and \"fill\" objects");
  LoadingBar::reset(*fill);
  loading->setActive(true);
  return true;
}

bool stepCurtain(const Script& by, GameObject& loading, GameObject& fill) {
  // The curtain stays until the scene behind it has all its art.
  if (!LoadingBar::step(fill, by.engine().deltaTime(), by.engine().sceneName())) return true;
  loading.setActive(false);
  Advertising::of(by).showInterstitial();
  return false;
}

}  // namespace gloop::finishing
