#pragma once
// The floor bowl's trigger box `Box`: the oil bottle (`oil`), the water bottle
// (`waterlayer`), the spoonful (`floors`), then the beater.
#include "recipes/skeleton/bowl_trigger.h"

namespace gloop {

class FloorslimPouring : public recipe::BowlTrigger<FloorslimPouring> {
 public:
  static constexpr std::string_view kType = "FloorslimPouring";
  static const recipe::RecipeTable& table() { return recipe::kFloor; }
  static void describe(Describe<FloorslimPouring>& d);

  void cases(GameObject& other);
  void showoillayer();
  void showwaterlayer();
  void showfloor();

 private:
  void tipBottle(std::string_view bottle, void (FloorslimPouring::*done)());
  void pourLayer(std::string_view stream, std::string_view layer, const std::string& bottle);
  void tipSpoon();
};

}  // namespace gloop
