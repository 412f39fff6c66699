// The name cases of clear_drag, floor_drag and final_drag.
#include <string>

#include "components/drag.h"
#include "platform/engine.h"
#include "platform/parts.h"
#include "platform/scene_lookup.h"
#include "platform/tween/tween.h"

namespace gloop {

namespace {

// While the colour dropper is held its pulse stops and it draws above the bowl.
void holdColorpicker(GameObject& item) {
  if (item.name() != "Colorpicker") return;
  GameObject& cp = lookup::object(item.engine(), "Colorpicker");
  tween::Pause(cp);
  lookup::part<Sprite>(cp).order = 50;
}

void letGoColorpicker(GameObject& item) {
  if (item.name() != "Colorpicker") return;
  GameObject& cp = lookup::object(item.engine(), "Colorpicker");
  tween::Resume(cp);
  lookup::part<Sprite>(cp).order = 11;
}

void colour(Engine& e, const std::string& name, Color c) {
  lookup::part<Sprite>(lookup::object(e, name)).color = c;
}

}  // namespace

void clear_drag::describe(Describe<clear_drag>& d) { describeSoundsAndArrow(d); }

void floor_drag::describe(Describe<floor_drag>& d) {
  describeSoundsAndArrow(d);
  d.reachesOn("Bowl", {"Arrow1"});
}

void final_drag::describe(Describe<final_drag>& d) {
  describeSoundsAndArrow(d);
  // A held decoration "itemK" shows its look "K".
  d.reachesOn("item1", {"1"})
      .reachesOn("item2", {"2"})
      .reachesOn("item3", {"3"})
      .reachesOn("item4", {"4"})
      .reachesOn("item5", {"5"});
}

void clear_drag::pressCases(GameObject& item) { holdColorpicker(item); }
void clear_drag::releaseCases(GameObject& item) { letGoColorpicker(item); }

void floor_drag::pressCases(GameObject& item) {
  holdColorpicker(item);
  // The freezer scene's second hint points at the bowl: not while it is held.
  if (item.name() == "Bowl") colour(item.engine(), "Arrow1", Color::hidden());
}

void floor_drag::releaseCases(GameObject& item) {
  letGoColorpicker(item);
  if (item.name() == "Bowl") colour(item.engine(), "Arrow1", Color::shown());
}

// A held decoration shows its alternative look k in place of its resting look.
void final_drag::pressCases(GameObject& item) {
  for (int k = 1; k <= 5; ++k) {
    std::string n = std::to_string(k);
    if (item.name() != "item" + n) continue;
    colour(item.engine(), n, Color::shown());
    colour(item.engine(), "item" + n, Color::hidden());
  }
}

void final_drag::releaseCases(GameObject& item) {
  for (int k = 1; k <= 5; ++k) {
    std::string n = std::to_string(k);
    if (item.name() != "item" + n) continue;
    colour(item.engine(), n, Color::hidden());
    colour(item.engine(), "item" + n, Color::shown());
  }
}

}  // namespace gloop
