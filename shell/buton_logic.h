#pragma once
// A level button: opens itself when "level" has reached its threshold.
#include <string_view>

#include "platform/script.h"

namespace gloop {

class butonlogic : public ScriptOf<butonlogic> {
 public:
  static constexpr std::string_view kType = "butonlogic";
  static void describe(Describe<butonlogic>& d);
  void start() override;

  GameObject* lockImage = nullptr;  // child "Black"
  GameObject* locklock = nullptr;   // child "lock"
  int unlockMeAt = 0;
};

}  // namespace gloop
