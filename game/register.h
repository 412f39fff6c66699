#pragma once
#include "platform/script.h"

namespace gloop {
// Every script class of the game, by the name scene files use.
void registerGame(ScriptRegistry& registry);
}  // namespace gloop
