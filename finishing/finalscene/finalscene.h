#pragma once
// Decoration: five items wait at their places; each is dragged onto its own
// spot on the finished slime. When all five are placed, Home and Replay come.
#include "platform/script.h"

namespace gloop {

class finalscene : public ScriptOf<finalscene> {
 public:
  static constexpr std::string_view kType = "finalscene";
  static void describe(Describe<finalscene>& d);

  void start() override;
  void update() override;

  void aajabtnz();
  void showAdd();
  void Homebtn();
  void ReplayBtn();

  GameObject* Loading = nullptr;
  GameObject* fill = nullptr;
  bool isok = false;
};

}  // namespace gloop
