#pragma once
// Manager of the detergent slime scene, on `DetergentSlim`: glue, the air
// freshener and the detergent (each placed, then tapped to pour), then the
// beater, which this manager runs itself; the rating prompt follows the Next slide.
#include "platform/parts.h"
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
  // A bottle that is tapped to pour: closed (the button), open, and its stream.
  struct Bottle {
    const Ref<Sprite, TapButton>& closed;
    const Ref<Sprite>& open;
    const Ref<Sprite, Animator>& stream;
  };
  // Tapping a placed bottle: it opens and pours into the bowl up to `fill`.
  void pour(const Bottle& bottle, double fill, double away);

  Ref<AudioSource> watersound{"watersound"};
  Ref<ParticleSystem> pt1{"pt1"};
  Ref<Sprite> arrow{"Arrow"}, arrow1{"Arrow1"};
  Ref<> bowl{"Bowlslain"}, next{"Next"};
  Ref<Sprite, TapButton> freshener{"AirFreshner"}, detergent{"Detergent"};
  Ref<Sprite> freshenerOpen{"AirFreshneropen"}, detergentOpen{"Detergentopen"};
  Ref<Sprite, Animator> freshenerStream{"FreshnerAni"}, detergentStream{"DetergentAni"};
};

}  // namespace gloop
