#include "game/register.h"

#include "components/game_manager.h"
#include "components/register.h"
#include "finishing/register.h"
#include "game/demo/demo_scripts.h"
#include "platform/engine.h"
#include "recipes/register.h"
#include "shell/progress_keys.h"
#include "shell/register.h"
#include "shell/sound_switch.h"

namespace gloop {

void registerGame(ScriptRegistry& r) {
  registerComponents(r);
  registerShell(r);
  registerRecipes(r);
  registerFinishing(r);
  demo::registerDemo(r);
}

namespace {
class GloopGame : public GameScripts {
 public:
  void registerScripts(ScriptRegistry& registry) const override { registerGame(registry); }
  std::unique_ptr<SessionState> newRunState() const override { return std::make_unique<GameManager>(); }
  // The grown-ups' sound switch holds from the run's first sound.
  void beforeFirstScene(Engine& engine) const override { SoundSwitch::apply(engine, engine.store()); }
  ProgressStore::Rules storeRules() const override { return progressRules(); }
};
}  // namespace

const GameScripts& gloopGame() {
  static const GloopGame game;
  return game;
}

}  // namespace gloop
