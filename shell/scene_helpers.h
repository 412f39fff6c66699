#pragma once
// Small steps the shell's scripts take on named objects. A missing object or
// part is an authoring fault that the scene loader reports; these skip it
// rather than crash.
#include "platform/math.h"

namespace gloop {

class GameObject;

namespace shellsteps {

void setButton(GameObject* obj, bool on);  // the object's tap button on / off
void setColour(GameObject* obj, Color c);  // the object's sprite colour
bool isShowing(const GameObject* panel);   // a panel shows while it is active

}  // namespace shellsteps
}  // namespace gloop
