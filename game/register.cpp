#include "game/register.h"

#include "game/demo/demo_scripts.h"
#include "platform/ads/ad_service.h"

namespace gloop {

void registerGame(ScriptRegistry& r) {
  r.add<AdService>();
  demo::registerDemo(r);
}

}  // namespace gloop
