#pragma once
// The coconut bowl's trigger box `Box`: the salt shaker (`Box1`), the shampoo
// bottle (`Box2`), the colour drop (`drop`), then the beater.
#include "recipes/skeleton/bowl_trigger.h"

namespace gloop {

class CoconutPouring : public recipe::BowlTrigger<CoconutPouring> {
 public:
  static constexpr std::string_view kType = "CoconutPouring";
  static const recipe::RecipeTable& table() { return recipe::kCoconut; }
  static void describe(Describe<CoconutPouring>& d);

  void cases(GameObject& other);
  void saltpartical();
  void stopsalt();
  void awayitem();
  void showdrop();

 private:
  void shakeSalt();
  void placeShampoo();
  void dropColour();
};

}  // namespace gloop
