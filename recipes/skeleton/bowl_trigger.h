#pragma once
// The bowl's trigger box `Box`: whatever enters hides the hint arrow; on the
// box named "Box" the scene's cases (T::cases) are tested, then the beater
// case. Where the table gives the beater to this script, it also holds the
// beater arrival (`next_item`) and `Beater_drag`.
#include "recipes/skeleton/recipe_steps.h"

namespace gloop::recipe {

template <class T>
class BowlTrigger : public ScriptOf<T> {
 public:
  static void describeBase(Describe<T>& d) {
    d.reaches({"Arrow", "beater", "beaterani", T::table().praise});
    if (T::table().beaterOn == BeaterHolder::BowlTrigger)
      d.method("next_item", &T::next_item).method("Beater_drag", &T::Beater_drag);
  }
  // The names the case of `item` reaches: needed where the scene has the item or
  // the box it enters by (its row of the table), so a bowl tried on its own
  // without any ingredient needs none of them.
  static void caseReaches(Describe<T>& d, std::string_view item,
                          std::initializer_list<std::string_view> names) {
    const Landing& at = landingOf(T::table(), item);
    d.reachesWith({at.item, at.box}, names);
  }

  void onTriggerEnter(GameObject& other) final {
    hide(*this, "Arrow");
    if (this->gameObject().name() != "Box") return;
    static_cast<T*>(this)->cases(other);
    if (other.name() == "beaterani") beaterCase(*this, T::table());
  }

  void next_item() { beaterArrival(*this, T::table(), then(*this, &BowlTrigger::Beater_drag)); }
  void Beater_drag() { beaterDrag(*this, T::table()); }
};

}  // namespace gloop::recipe
