#pragma once
#include "platform/script.h"

namespace gloop {
// The script classes of this folder, for scene files.
void registerFinishing(ScriptRegistry& registry);
}  // namespace gloop
