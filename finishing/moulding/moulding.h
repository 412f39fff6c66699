#pragma once
// Moulding: the slime is poured into five moulds one after another and shaped
// by rubbing the scaler over each. The mould in play is GameManager::slimcount.
// The shaping itself is done by moulding_drag, which SlimPouring gives the
// scaler with sendingaway as what follows it.
#include <array>

#include "platform/parts.h"
#include "platform/script.h"

namespace gloop {

class moulding : public ScriptOf<moulding> {
 public:
  static constexpr std::string_view kType = "moulding";
  static constexpr int kMoulds = 5;
  static void describe(Describe<moulding>& d);

  void start() override;
  void update() override;

  void aajaitem();
  void add_drag();
  void sendingaway();
  void aajanext();
  void nextbtn();

  GameObject* Loading = nullptr;
  GameObject* fill = nullptr;
  bool isok = false;

 private:
  Ref<ParticleSystem> pt2{"pt2"};
  Ref<AudioSource> letsplay{"letsplay"};
  Ref<Sprite> arrow{"Arrow"};
  Ref<> bowl{"Bowl"}, next{"Next"};
  Ref<BoxCollider> box{"Box"};
  RefList<> moulds{"1", "2", "3", "4", "5"};
  // The praise after a mould is shaped, one of five at random, each with its sparkles.
  RefList<AudioSource> praise{"amazing", "hurrah", "rbest", "goodwork", "nicework"};
  RefList<ParticleSystem> praiseSparkles{"pt2", "pt1", "pt1", "pt1", "pt2"};
};

}  // namespace gloop
