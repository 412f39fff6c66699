#pragma once
// The advertising consent panel: personalised ads or not, asked once.
#include <string_view>

#include "platform/script.h"

namespace gloop {

class ConcentAndPolicy : public ScriptOf<ConcentAndPolicy> {
 public:
  static constexpr std::string_view kType = "ConcentAndPolicy";
  static void describe(Describe<ConcentAndPolicy>& d);
  void start() override;

  void Accept();
  void Decline();
  void ShowPrivacy();
  void PrivacyOkay();

  GameObject* consentPanel = nullptr;
  GameObject* privacyPanel = nullptr;
};

}  // namespace gloop
