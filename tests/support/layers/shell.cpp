// The script classes of the shell layer and what it stands on, with the game's state.
#include "components/game_manager.h"
#include "components/register.h"
#include "shell/register.h"
#include "tests/support/layer.h"

namespace gloop::testing {

void registerLayer(ScriptRegistry& r) {
  registerComponents(r);
  registerShell(r);
}
std::unique_ptr<SessionState> makeLayerState() { return std::make_unique<GameManager>(); }

}  // namespace gloop::testing
