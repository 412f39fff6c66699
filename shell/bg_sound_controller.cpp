#include "shell/bg_sound_controller.h"

#include "platform/engine.h"

namespace gloop {

BgSoundController* BgSoundController::live(const Engine& engine) {
  GameObject* k = engine.keeper(kKeep);
  return k ? k->get<BgSoundController>() : nullptr;
}

// Scene data normally marks the keeper ("keep"); this also covers a copy that is not marked.
void BgSoundController::start() { engine().keepOnce(gameObject(), kKeep); }

}  // namespace gloop
