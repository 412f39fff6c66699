#pragma once
// Colour mixing: four small bowls of colour are poured into the big bowl one
// after another, then the beater mixes them into one coloured slime.
// The bowl in play is GameManager::bowlcount (5 once the beater is in play).
#include "platform/script.h"

namespace gloop {

class mixing : public ScriptOf<mixing> {
 public:
  static constexpr std::string_view kType = "mixing";
  static constexpr int kBowls = 4;
  static void describe(Describe<mixing>& d);

  void start() override;

  void aajabowl();
  void add_drag();
  void beater_drag();
  void BeaterBtn();
  void awaybeater();
  void aajanext();
  void nextbtn();
};

}  // namespace gloop
