#pragma once
// Manager of the clear-glue slime scene, on `ClearGlue`: glue, then the air
// freshener (placed, then tapped to spray), then the colour dropper.
#include "recipes/skeleton/recipe_manager.h"

namespace gloop {

class clearglue : public recipe::RecipeManager<clearglue> {
 public:
  static constexpr std::string_view kType = "clearglue";
  static const recipe::RecipeTable& table() { return recipe::kClearGlue; }
  static void describe(Describe<clearglue>& d);

  void FreshnerBtn();
  void AwayShampo();
  void next_item();
};

}  // namespace gloop
