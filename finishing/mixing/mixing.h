#pragma once
// Colour mixing: four small bowls of colour are poured into the big bowl one
// after another, then the beater mixes them into one coloured slime.
// The bowl in play is GameManager::bowlcount (5 once the beater is in play).
#include "platform/parts.h"
#include "platform/script.h"

namespace gloop {

class mixing : public ScriptOf<mixing> {
 public:
  static constexpr std::string_view kType = "mixing";
  static constexpr int kBowls = 4;
  static void describe(Describe<mixing>& d);

  void start() override;

  void aajabowl();
  void add_drag();
  void beater_drag();
  void BeaterBtn();
  void awaybeater();
  void aajanext();
  void nextbtn();

 private:
  Ref<ParticleSystem> pt2{"pt2"};
  Ref<AudioSource> letsplay{"letsplay"}, beatersound{"beatersound"};
  Ref<TapButton> beater{"beater"};
  Ref<Sprite, Animator, BoxCollider> whisk{"beaterani"};
  Ref<Sprite, Animator> slime{"floorani"};
  Ref<Sprite> arrow{"Arrow"};
  Ref<> next{"Next"};
  // By bowl: the bowl, its stream, its colour layer in the big bowl.
  RefList<> bowls{"Bowl1", "Bowl2", "Bowl3", "Bowl4"};
  RefList<BoxCollider> streams{"11", "22", "33", "44"};
  RefList<Sprite> layers{"b1", "b2", "b3", "b4"};
};

}  // namespace gloop
