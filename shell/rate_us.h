#pragma once
// The rating prompt of the detergent scene. The scene's manager loads the
// counter when it starts and runs the Next check when its Next button arrives;
// the rating panel carries RateUs for the panel's two answers.
#include <string>
#include <string_view>

#include "platform/script.h"

namespace gloop {

class RateUs : public ScriptOf<RateUs> {
 public:
  static constexpr std::string_view kType = "RateUs";
  static void describe(Describe<RateUs>& d);
  void start() override;

  void BtnYes();  // rate now: stores "rated" = 1; the store page opens past the grown-up gate
  void BtnNo();   // not now

  GameObject* rateUsBox = nullptr;  // the rating panel
  std::string rateUsLink;           // the store package id, from the settings

  // "market://details?id=" + id when id is a package id (letters, digits,
  // dots, underscores), else empty.
  static std::string storeLink(std::string_view packageId);
};

namespace rating {

// End of the detergent scene's start: the in-memory counter = stored "rateUsCheck".
void loadCounter(Engine& e);
// When the Next button arrives: live at once when rated, else the prompt rule.
void nextCheck(Engine& e, GameObject* rateUsBox, GameObject* next);
// Counts this arrival and shows the panel on odd counts (with network).
void showRateUs(Engine& e, GameObject* rateUsBox, GameObject* next);

}  // namespace rating

}  // namespace gloop
