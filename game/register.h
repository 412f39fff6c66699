#pragma once
#include "platform/game_scripts.h"
#include "platform/script.h"

namespace gloop {
// Every script class of the game, by the name scene files use.
void registerGame(ScriptRegistry& registry);
// The game as the session and the scenario runner take it: those scripts and a
// fresh GameManager for every run.
const GameScripts& gloopGame();
}  // namespace gloop
