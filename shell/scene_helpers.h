#pragma once
// Small steps the shell's scripts take on objects. By name they go through the
// one lookup policy (platform/scene_lookup.h): a missing object or part is an
// authoring fault, reported, and the step ends. Through an object field, which
// a scene may leave unset, a null object is skipped.
#include <string_view>

#include "platform/math.h"

namespace gloop {

class Component;
class GameObject;

namespace shellsteps {

void setButton(GameObject* obj, bool on);  // the object's tap button on / off
void setColour(GameObject* obj, Color c);  // the object's sprite colour
bool isShowing(const GameObject* panel);   // a panel shows while it is active

void setButton(const Component& by, std::string_view name, bool on);
void setColour(const Component& by, std::string_view name, Color c);

}  // namespace shellsteps
}  // namespace gloop
