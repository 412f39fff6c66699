#pragma once
// The freezer scene after the coconut recipe: open the door, put the bowl of
// slime in, close the door and watch the clock while it freezes.
#include "platform/script.h"

namespace gloop {

class coconutfreezing : public ScriptOf<coconutfreezing> {
 public:
  static constexpr std::string_view kType = "coconutfreezing";
  static void describe(Describe<coconutfreezing>& d);

  void start() override;
  void update() override;

  void doorBtn();
  // Places the hint arrow and shows it there (unlike the recipes' placement).
  void downArrow(double pX, double pY);
  void aajanext();
  void nextbtn();

  GameObject* Loading = nullptr;
  GameObject* fill = nullptr;
  bool isok = false;
};

}  // namespace gloop
