#include "shell/register.h"

#include "components/drag.h"
#include "shell/game_manager.h"
#include "shell/rate_us.h"

namespace gloop {

void registerShell(ScriptRegistry& r) {
  r.add<RateUs>();
  // The moulding scene's shaping tool reads the mould in play from the game state.
  moulding_drag::setMouldNumberSource([] { return GameManager::Instance().slimcount; });
}

}  // namespace gloop
