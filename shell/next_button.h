#pragma once
// The Next button that every finished scene slides in at the bottom right.
#include "platform/object.h"

namespace gloop {

// Slides `next` to its place after half a second, bouncing in; no callback.
void slideNextIn(GameObject& next);

}  // namespace gloop
