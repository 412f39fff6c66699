#pragma once
// The trigger box over the mould (`Box`): the bowl pours into the mould in
// play, goes away, and the scaler becomes draggable.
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
};

}  // namespace gloop
