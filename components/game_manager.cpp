#include "components/game_manager.h"

#include <stdexcept>

#include "platform/component.h"
#include "platform/engine.h"

namespace gloop {

GameManager& GameManager::of(const Engine& engine) {
  auto* gm = dynamic_cast<GameManager*>(engine.sessionState());
  if (!gm) throw std::logic_error("this engine runs without the game's state");
  return *gm;
}

GameManager& GameManager::of(const Component& by) { return of(by.engine()); }

}  // namespace gloop
