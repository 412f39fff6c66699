#pragma once
// The clear-glue bowl's trigger box `Box`: the glue bottle (`Box1`), the air
// freshener (`Box2`), the colour drop (`drop`), then the beater.
#include "recipes/skeleton/bowl_trigger.h"

namespace gloop {

class clearpouring : public recipe::BowlTrigger<clearpouring> {
 public:
  static constexpr std::string_view kType = "clearpouring";
  static const recipe::RecipeTable& table() { return recipe::kClearGlue; }
  static void describe(Describe<clearpouring>& d);

  void cases(GameObject& other);
  void gluepart();
  void Stopgluepart();
  void awayitem();
  void freshnerbtn();
  void showdrop();

 private:
  void pourGlue();
  void placeFreshener();
  void dropColour();
};

}  // namespace gloop
