#pragma once
// The big bowl's trigger box (`Box`): the stream of the bowl in play makes it
// pour; the beater's whisk makes the beater stand in the bowl.
#include "platform/script.h"

namespace gloop {

class mixingBowl : public ScriptOf<mixingBowl> {
 public:
  static constexpr std::string_view kType = "mixingBowl";
  static void describe(Describe<mixingBowl>& d);

  void onTriggerEnter(GameObject& other) override;

  void startani();
  void Stopani();
  void next_item();

 private:
  void pour(GameObject& stream, int n);
  void beaterLands(GameObject& whisk);
};

}  // namespace gloop
