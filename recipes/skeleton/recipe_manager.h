#pragma once
// The manager every recipe scene runs, for manager class T with its table
// (T::table()). T adds its own steps; the shared methods are described by
// describeBase, which every script class's description starts with.
#include <string>

#include "components/drag.h"
#include "platform/engine.h"
#include "recipes/skeleton/recipe_steps.h"
#include "shell/rate_us.h"

namespace gloop::recipe {

template <class T>
class RecipeManager : public ScriptOf<T> {
 public:
  std::string name1;  // the ingredient now in play

  static void describeBase(Describe<T>& d) {
    d.template field<std::string>("name1", &T::name1)
        .method("add_drag", &T::add_drag)
        .method("BeaterBtn", &T::BeaterBtn)
        .method("awaybeater", &T::awaybeater)
        .method("aajanext", &T::aajanext)
        .method("nextbtn", &T::nextbtn)
        .reaches({"pt2", "letsplay", "Next", "beatersound", "Arrow", "floorani", "beater", "beaterani",
                  T::table().firstItem});
    for (std::string_view layer : T::table().bowlLayers)
      if (!layer.empty()) d.reaches({layer});
    if (T::table().particles == EndParticles::StopPt1) d.reaches({"pt1"});
    // The drag it gives each ingredient (and the bowl's trigger the beater).
    if (T::table().drag == DragKind::Clear)
      d.template adds<clear_drag>();
    else
      d.template adds<floor_drag>();
  }

  void start() override {
    playParticles(*this, "pt2");
    playSound(*this, "letsplay");
    aajaitem(std::string(T::table().firstItem));
    if (T::table().ratingCheck) rating::loadCounter(this->engine());
  }
  void update() override { this->engine().requestOrientation("landscape-left"); }

  void aajaitem(const std::string& name) {
    name1 = name;
    entrySlide(*this, T::table(), name, then(*this, &RecipeManager::add_drag));
  }
  void add_drag() { addItemDrag(*this, T::table(), name1); }
  void BeaterBtn() {
    beating(*this, T::table());
    this->invoke(&T::awaybeater, 4);
  }
  void awaybeater() { finishSlime(*this, T::table(), then(*this, &RecipeManager::aajanext)); }
  void aajanext() {
    nextSlide(*this);
    if (T::table().ratingCheck) rating::nextCheck(this->engine(), ratingPanel(), &need(*this, "Next"));
  }
  void nextbtn() { leave(*this, T::table()); }
  void downArrow(float pX, float pY) { placeArrow(*this, pX, pY); }

 protected:
  // The manager's exit step: the current ingredient leaves, then `next_item`.
  void sendItemAway() {
    exitSlide(*this, name1, T::table().exitDelay, then(static_cast<T&>(*this), &T::next_item));
  }
  virtual GameObject* ratingPanel() const { return nullptr; }
};

}  // namespace gloop::recipe
