#pragma once
// Moulding: the slime is poured into five moulds one after another and shaped
// by rubbing the scaler over each. The mould in play is GameManager::slimcount.
// The shaping itself is done by moulding_drag, which calls sendingaway by name.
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
};

}  // namespace gloop
