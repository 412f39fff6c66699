#pragma once
// The main menu's exit dialog: holding the back key slides it in; yes quits,
// no slides it away again.
#include <string_view>

#include "platform/script.h"

namespace gloop {

class ExitDialog : public ScriptOf<ExitDialog> {
 public:
  static constexpr std::string_view kType = "ExitDialog";
  static void describe(Describe<ExitDialog>& d);

  void start() override;
  void update() override;
  void BtnYes();
  void BtnNo();

  GameObject* start_Privacy = nullptr;
  GameObject* privacy_Policy = nullptr;
};

}  // namespace gloop
