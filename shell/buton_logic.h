#pragma once
// A level button: opens itself when "level" has reached its threshold.
#include <string_view>

#include "platform/parts.h"
#include "platform/script.h"

namespace gloop {

class butonlogic : public ScriptOf<butonlogic> {
 public:
  static constexpr std::string_view kType = "butonlogic";
  static void describe(Describe<butonlogic>& d);
  void start() override;

  int unlockMeAt = 0;

 private:
  ChildRef<Sprite> lockImage{"Black"}, locklock{"lock"};
};

}  // namespace gloop
