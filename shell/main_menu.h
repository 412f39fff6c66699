#pragma once
// The main menu: the title drops in, the Play button pops up, the first run
// shows the privacy notice, and advertising starts once it has been accepted.
#include <string_view>

#include "platform/script.h"

namespace gloop {

class mainmenu : public ScriptOf<mainmenu> {
 public:
  static constexpr std::string_view kType = "mainmenu";
  static void describe(Describe<mainmenu>& d);
  void start() override;
  void update() override;

  void showBtns();
  void Btns();
  void PlayBtn();
  void RateBtn();
  void privacyBtn();
  void okBtn();
  void PrivacyOk();
  void showshadow();

  GameObject* privacyBtnCheck = nullptr;  // the privacy policy panel
  GameObject* start_Privacy = nullptr;    // the first run's privacy notice
};

}  // namespace gloop
