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

// The names of the built art and sounds (the manifest), so scenes can be checked as they load.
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
  // Adds a sound by name.
  void addSound(std::string name) { sounds_.insert(std::move(name)); }
  // Whether the art has an image of that name.
  bool hasImage(std::string_view n) const { return images_.count(n) != 0; }
  // An image's size in world units, or none when there is no such image.
  std::optional<Vec2> imageSize(std::string_view n) const;
  // Whether there is a sound of that name.
  bool hasSound(std::string_view n) const { return sounds_.count(n) != 0; }
  // What the mixer treats a sound as ("voice", "music", "effect", "loop"); empty when unknown.
  void setSoundClass(std::string name, std::string cls) { classes_[std::move(name)] = std::move(cls); }
  // The sound's class, empty when unknown.
  std::string soundClass(std::string_view n) const;
  // Every sound's class, by name.
  const std::map<std::string, std::string, std::less<>>& soundClasses() const { return classes_; }

 private:
  std::map<std::string, Vec2, std::less<>> images_;
  std::set<std::string, std::less<>> sounds_;
  std::map<std::string, std::string, std::less<>> classes_;
};

}  // namespace gloop
