#pragma once
// What a game brings to the engine: its script classes, by the names its scene
// files use, and the state each run starts with. Whatever runs the engine (the
// session, the scenario runner) is handed one and knows no game of its own.
#include <memory>

#include "platform/script.h"
#include "platform/session_state.h"
#include "platform/store/progress_store.h"

namespace gloop {

class Engine;

// A game as the engine sees it (game/register.h gives this game's).
class GameScripts {
 public:
  virtual ~GameScripts() = default;
  // Adds every script class the game's scenes may name.
  virtual void registerScripts(ScriptRegistry& registry) const = 0;
  // Made afresh for every run, so a relaunch starts from zero; null when the game keeps none.
  virtual std::unique_ptr<SessionState> newRunState() const = 0;
  // Before a run's first scene: what the game sets on the engine from its store.
  virtual void beforeFirstScene(Engine& /*engine*/) const {}
  // What each stored key may hold and which of two games' changes wins.
  virtual ProgressStore::Rules storeRules() const { return {}; }
};

}  // namespace gloop
