#pragma once
// On the third ingredient `floor`: the spoon (its collider tagged "floorspoon")
// dips in once and comes back up with a spoonful.
#include "platform/script.h"

namespace gloop {

class spoonwork : public ScriptOf<spoonwork> {
 public:
  static constexpr std::string_view kType = "spoonwork";
  static void describe(Describe<spoonwork>& d);

  void onTriggerEnter(GameObject& other) override;
  void showfloor();
  void add_drag();
};

}  // namespace gloop
