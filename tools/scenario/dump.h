#pragma once
#include <string>

namespace gloop {
class GameObject;
class Engine;
// The fields of a `dump` line for one object (without "t" and "dump").
std::string dumpFields(Engine& engine, const GameObject& obj);
}  // namespace gloop
