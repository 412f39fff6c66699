#pragma once
// Manager of the coconut slime scene, on `CoconutSlim`: salt, then the shampoo
// (placed, then tapped to pour), then the dropper that waits on the table.
#include "recipes/skeleton/recipe_manager.h"

namespace gloop {

class coconut : public recipe::RecipeManager<coconut> {
 public:
  static constexpr std::string_view kType = "coconut";
  static const recipe::RecipeTable& table() { return recipe::kCoconut; }
  static void describe(Describe<coconut>& d);

  void ShampooBtn();
  void AwayShampo();
  void next_item();
};

}  // namespace gloop
