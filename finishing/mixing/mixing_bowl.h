#pragma once
// The big bowl's trigger box (`Box`): the stream of the bowl in play makes it
// pour; the beater's whisk makes the beater stand in the bowl.
#include "finishing/mixing/mixing.h"
#include "platform/parts.h"
#include "platform/script.h"

namespace gloop {

class mixingBowl : public ScriptOf<mixingBowl> {
 public:
  static constexpr std::string_view kType = "mixingBowl";
  static void describe(Describe<mixingBowl>& d);

  void onTriggerEnter(GameObject& other) override;

  void startani();
  void Stopani();
  void next_item();

 private:
  void pour(size_t bowl);
  void beaterLands();

  Ref<Sprite> arrow{"Arrow"};
  Ref<mixing> manager{"Mixing"};
  Ref<TapButton> beater{"beater"};
  Ref<BoxCollider> whisk{"beaterani"};
  // By bowl: the bowl, its colour and its layer in the big bowl, its stream,
  // and the praise once it has poured.
  RefList<Sprite> bowls{"Bowl1", "Bowl2", "Bowl3", "Bowl4"};
  RefList<> colours{"1", "2", "3", "4"}, layers{"b1", "b2", "b3", "b4"};
  RefList<Sprite, Animator, BoxCollider> streams{"11", "22", "33", "44"};
  RefList<AudioSource> praise{"amazing", "hurrah", "rbest", "goodwork"};
  RefList<ParticleSystem> sparkles{"pt2", "pt1", "pt2", "pt1"};
};

}  // namespace gloop
