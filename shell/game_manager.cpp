#include "shell/game_manager.h"

#include "platform/engine.h"

namespace gloop {

namespace {
// Class-level state lives with the running engine, so a relaunch resets it.
struct AdsFlag {
  bool value = true;
};
}  // namespace

GameManager& GameManager::Instance() { return Engine::current().process<GameManager>(); }

bool& GameManager::Ads_Intialize() { return Engine::current().process<AdsFlag>().value; }

}  // namespace gloop
