#pragma once
// The detergent bowl's trigger box `Box`: the glue bottle (`Box1`), the air
// freshener (`Box2`), the detergent (`Box3`), then the beater.
#include "recipes/skeleton/bowl_trigger.h"

namespace gloop {

class detergentpouring : public recipe::BowlTrigger<detergentpouring> {
 public:
  static constexpr std::string_view kType = "detergentpouring";
  static const recipe::RecipeTable& table() { return recipe::kDetergent; }
  static void describe(Describe<detergentpouring>& d);

  void cases(GameObject& other);
  void gluepart();
  void Stopgluepart();
  void awayitem();
  void freshnerbtn();
  void detergentbtn();

 private:
  void pourGlue();
  // Sets a bottle on the bowl; it tilts and then `then` switches its button on.
  void placeBottle(std::string_view bottle, void (detergentpouring::*done)());
};

}  // namespace gloop
