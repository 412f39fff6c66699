#pragma once
// What the scripts of a freshly built scene reach by name (their declared
// `Reaches`) is checked against that scene and the objects kept from earlier
// ones, so a misspelt object, tag, delayed call or tween completion fails the
// load naming the file, the object and the name, before any child taps anything.
#include <string_view>

namespace gloop {

class Engine;
struct BuiltScene;

// Throws SceneError.
void checkNames(const Engine& engine, const BuiltScene& scene, std::string_view source);

}  // namespace gloop
