#pragma once
// What the built assets hold (image names with their sizes, sound names and classes), so
// that a scene's references can be checked when it loads.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace gloop {

class AssetCatalog {
 public:
  // Reads the asset manifest; throws std::runtime_error naming the file.
  static AssetCatalog load(const std::string& manifestPath);
  // The same from the manifest's text; `source` names it in errors.
  static AssetCatalog parse(std::string_view text, const std::string& source);
  // In name order each goes in at the end of the map, as the manifest lists them.
  void addImage(std::string name, Vec2 units) {
    images_.insert_or_assign(images_.end(), std::move(name), units);
  }
  void addSound(std::string name) { sounds_.insert(std::move(name)); }
  bool hasImage(std::string_view n) const { return images_.count(n) != 0; }
  std::optional<Vec2> imageSize(std::string_view n) const;
  bool hasSound(std::string_view n) const { return sounds_.count(n) != 0; }
  // What the mixer treats a sound as ("voice", "music", "effect", "loop"); empty when unknown.
  void setSoundClass(std::string name, std::string cls) { classes_[std::move(name)] = std::move(cls); }
  std::string soundClass(std::string_view n) const;
  const std::map<std::string, std::string, std::less<>>& soundClasses() const { return classes_; }

 private:
  std::map<std::string, Vec2, std::less<>> images_;
  std::set<std::string, std::less<>> sounds_;
  std::map<std::string, std::string, std::less<>> classes_;
};

}  // namespace gloop
