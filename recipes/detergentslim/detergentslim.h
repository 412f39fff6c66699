#pragma once
// Manager of the detergent slime scene, on `DetergentSlim`: glue, the air
// freshener and the detergent (each placed, then tapped to pour), then the
// beater, which this manager runs itself; the rating prompt follows the Next slide.
#include "recipes/skeleton/recipe_manager.h"

namespace gloop {

class detergentslim : public recipe::RecipeManager<detergentslim> {
 public:
  static constexpr std::string_view kType = "detergentslim";
  static const recipe::RecipeTable& table() { return recipe::kDetergent; }
  static void describe(Describe<detergentslim>& d);

  void FreshnerBtn();
  void DetergentBtn();
  void AwayShampo();
  void next_item();
  void nex_item();
  void Beater_drag();
  void showRateUs();

  GameObject* rateUsBox = nullptr;  // the rating panel

 protected:
  GameObject* ratingPanel() const override { return rateUsBox; }

 private:
  // Tapping a placed bottle: it opens and pours into `Bowlslain` up to `fill`.
  void pour(std::string_view bottle, std::string_view open, std::string_view stream, double fill,
            double away);
};

}  // namespace gloop
