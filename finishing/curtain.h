#pragma once
// The loading curtain the moulding and final scenes raise when they start: the
// overlay with the shared loading bar. In the first frame whose bar is full
// the overlay goes and one interstitial is asked for; the scene stays.
#include "platform/script.h"

namespace gloop::finishing {

// Empties the bar and shows the overlay. Returns the new "filling" flag (true).
bool raiseCurtain(const Script& by, GameObject* loading, GameObject* fill);
// One frame of the bar. Returns whether it is still filling.
bool stepCurtain(const Script& by, GameObject& loading, GameObject& fill);

}  // namespace gloop::finishing
