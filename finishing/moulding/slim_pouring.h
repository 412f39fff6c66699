#pragma once
// The trigger box over the mould (`Box`): the bowl pours into the mould in
// play, goes away, and the scaler becomes draggable; once it has shaped the
// slime, the manager sends the mould away.
#include "finishing/moulding/moulding.h"
#include "platform/parts.h"
#include "platform/script.h"

namespace gloop {

class SlimPouring : public ScriptOf<SlimPouring> {
 public:
  static constexpr std::string_view kType = "SlimPouring";
  static void describe(Describe<SlimPouring>& d);

  void onTriggerEnter(GameObject& other) override;

  void startAni();
  void stopAni();
  void AddScalerDrag();

 private:
  Ref<Sprite> arrow{"Arrow"};
  Ref<> bowl{"Bowl"}, material{"Material"}, scaler{"Scaler"};
  Ref<Sprite, Animator> stream{"MaterialAni"};
  Ref<moulding> manager{"Moulding"};
  // By the mould in play: what it fills with, and the slime shaped in it.
  RefList<> fillings{"01", "02", "03", "04", "05"};
  RefList<> slimes{"11", "22", "33", "44", "55"};
};

}  // namespace gloop
