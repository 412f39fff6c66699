#pragma once
// On a panel's background (with a collider): takes the taps that land on the
// panel so that nothing beneath it reacts.
#include <string_view>

#include "platform/script.h"

namespace gloop {

class TapBlocker : public ScriptOf<TapBlocker> {
 public:
  static constexpr std::string_view kType = "TapBlocker";
  void onPress() override {}
};

}  // namespace gloop
