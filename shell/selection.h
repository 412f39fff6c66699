#pragma once
// The level selection: four recipe buttons, locked or open by "level"; a tap
// fills the loading bar, then the recipe's scene loads.
#include <string_view>

#include "platform/script.h"

namespace gloop {

class selection : public ScriptOf<selection> {
 public:
  static constexpr std::string_view kType = "selection";
  static void describe(Describe<selection>& d);
  void start() override;
  void update() override;
  void levelBtn(int n);

  GameObject* Loading = nullptr;  // the loading overlay
  GameObject* fill = nullptr;     // the bar
  bool isok = false;              // the bar is filling
  int temp = 0;                   // the chosen recipe 1..4; 0 none
  bool mainback = false;          // Escape goes back to the menu
};

}  // namespace gloop
