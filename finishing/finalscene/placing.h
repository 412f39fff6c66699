#pragma once
// On each target spot `01` ... `05`: the item of the same number lands here;
// any other item passes over it.
#include <string>

#include "platform/script.h"

namespace gloop {

class Placing : public ScriptOf<Placing> {
 public:
  static constexpr std::string_view kType = "Placing";
  static void describe(Describe<Placing>& d);

  void onTriggerEnter(GameObject& other) override;
  void bgbnd();

  std::string name1;
};

}  // namespace gloop
