#pragma once
#include "platform/script.h"

namespace gloop {
// The script classes of this folder, for scene files.
void registerRecipes(ScriptRegistry& registry);
}  // namespace gloop
