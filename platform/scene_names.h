#pragma once
// What the scripts of a freshly built scene reach by name (their refs and their
// declared `Reaches`) is checked against that scene and the objects kept from
// earlier ones, and their refs are pointed at what they name, so a misspelt
// object, part or tag fails the load naming the file, the object and the name,
// before any child taps anything.
#include <string_view>

namespace gloop {

class Engine;
struct BuiltScene;

// Throws SceneError.
void checkNames(const Engine& engine, const BuiltScene& scene, std::string_view source);

}  // namespace gloop
