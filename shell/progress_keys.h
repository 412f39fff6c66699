#pragma once
// What each key the game keeps may hold, and which of two windows' changes wins.
#include "platform/store/progress_store.h"

namespace gloop {
ProgressStore::Rules progressRules();
}  // namespace gloop
