#pragma once
// Builds a scene's objects from its file, checking everything a script will
// rely on: every script type, field, handler and referenced object must exist,
// and every value must have the right shape. A fault throws SceneError naming
// the file, the object and what is wrong; nothing is half-built.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace gloop {

class Engine;
class GameObject;
class ScriptRegistry;
class AssetCatalog;

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BuiltScene {
  std::vector<std::unique_ptr<GameObject>> objects;          // parents before children, in file order
  std::vector<std::pair<GameObject*, std::string>> keepers;  // root objects that keep once, by kind
  Color background{0.55, 0.85, 0.95, 1};
};

BuiltScene buildScene(Engine& engine, const ScriptRegistry& scripts, const AssetCatalog* assets,
                      std::string_view source, std::string_view text);

}  // namespace gloop
