#pragma once
#include "platform/script.h"

namespace gloop {
// The script classes of this folder, for scene files.
void registerComponents(ScriptRegistry& registry);
}  // namespace gloop
