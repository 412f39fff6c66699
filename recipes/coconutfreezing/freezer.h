#pragma once
// The inside of the freezer (on `FreezerBox`): takes the bowl when it is
// dragged in and sinks it onto the shelf.
#include "platform/script.h"

namespace gloop {

class freezer : public ScriptOf<freezer> {
 public:
  static constexpr std::string_view kType = "freezer";
  static void describe(Describe<freezer>& d);

  void onTriggerEnter(GameObject& other) override;
  void onbtn();
};

}  // namespace gloop
