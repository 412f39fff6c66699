#pragma once
// Manager of the floor slime scene, on `FloorSlime`: the oil bottle, the water
// bottle, then the spoon; the spoon and the beater are run by the trigger scripts.
#include "recipes/skeleton/recipe_manager.h"

namespace gloop {

class floorslim : public recipe::RecipeManager<floorslim> {
 public:
  static constexpr std::string_view kType = "floorslim";
  static const recipe::RecipeTable& table() { return recipe::kFloor; }
  static void describe(Describe<floorslim>& d);

  // The bottle that has poured turns upright again, then StopAnimation.
  void seedhibottel(const std::string& name);
  void StopAnimation();
  void next_item();
};

}  // namespace gloop
