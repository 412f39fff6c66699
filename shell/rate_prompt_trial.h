#pragma once
// Runs the rating prompt as soon as its scene starts, as the detergent scene
// does when its Next button arrives. Used by the rating test scene.
#include <string_view>

#include "platform/script.h"

namespace gloop {

class RatePromptTrial : public ScriptOf<RatePromptTrial> {
 public:
  static constexpr std::string_view kType = "RatePromptTrial";
  static void describe(Describe<RatePromptTrial>& d);
  void start() override;
  void again();  // the Next button: arrive once more

  GameObject* rateUsBox = nullptr;
  GameObject* next = nullptr;
};

}  // namespace gloop
