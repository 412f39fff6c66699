#pragma once
// The steps every recipe scene shares, as plain functions of the script that
// runs them: tween callbacks go back to that script's object. Objects are
// looked up by exact name when a step runs, with the engine's one policy for a
// missing one (platform/scene_lookup.h).
#include <functional>
#include <string_view>

#include "platform/object.h"
#include "platform/script.h"
#include "platform/tween/tween.h"
#include "recipes/skeleton/recipe_table.h"

namespace gloop {
class DragMechanics;
}

namespace gloop::recipe {

// A missing object ends the step (see above).
GameObject& need(const Script& self, std::string_view name);

// Small switches on named objects.
void show(const Script& self, std::string_view name);
void hide(const Script& self, std::string_view name);
void setOrder(const Script& self, std::string_view name, int order);
void setButton(const Script& self, std::string_view name, bool on);
void setCollider(const Script& self, std::string_view name, bool on);
void playSound(const Script& self, std::string_view name);
void stopSound(const Script& self, std::string_view name);
void playParticles(const Script& self, std::string_view name);
void stopParticles(const Script& self, std::string_view name);
void playAnimation(const Script& self, std::string_view name);
void stopAnimation(const Script& self, std::string_view name);
void setLocal(const Script& self, std::string_view name, double x, double y);

// The scene's drag component on an object.
DragMechanics& addDrag(GameObject& item, DragKind kind);
// The colour dropper's: it pulses, and while held it stops and draws above the bowl.
void addDropperDrag(GameObject& picker, DragKind kind);
void removeDrag(GameObject& item, DragKind kind);
void addDrag(const Script& self, std::string_view name, DragKind kind);
void removeDrag(const Script& self, std::string_view name, DragKind kind);

// The item's landing row; throws std::logic_error when the table has none.
const Landing& landingOf(const RecipeTable& table, std::string_view item);

// The start of every pour: the item's landing row of the table (or `at`),
// drag kind `kind`: its drag ends, it rests in place and its box closes.
void land(const Script& self, const RecipeTable& table, std::string_view item);
void land(const Script& self, const Landing& at, DragKind kind);

// The colour dropper reaches the bowl: it lands with its pulse frozen and the
// drop falls in, then `then`; `colourIn` is that `then`: the colour shows in
// the bowl and the bottle leaves, then `next`.
void dropColour(const Script& self, const RecipeTable& table, Completion then);
void colourIn(const Script& self, const RecipeTable& table, Completion next);

// Entry slide of an ingredient onto the table, then the manager's add_drag.
void entrySlide(const Script& self, const RecipeTable& table, std::string_view item, Completion then);
// The manager's add_drag: the "Color" case gives the dropper a pulse and the drag.
void addItemDrag(const Script& self, const RecipeTable& table, std::string_view item);
// The one motion by which a used thing leaves the table.
void exitSlide(const Script& self, std::string_view item, double delay, Completion then);

// The beater: arrival (then Beater_drag), made draggable, landing in the bowl.
void beaterArrival(const Script& self, const RecipeTable& table, Completion then);
void beaterDrag(const Script& self, const RecipeTable& table);
void beaterCase(const Script& self, const RecipeTable& table);

// Beating and after: BeaterBtn (schedules nothing itself), awaybeater, the Next slide.
void beating(const Script& self, const RecipeTable& table);
// awaybeater: the beater leaves, then aajanext.
void finishSlime(const Script& self, const RecipeTable& table, Completion then);
void nextSlide(Script& self);
// nextbtn: the unlock rule, then the next scene.
void leave(const Script& self, const RecipeTable& table);
// Puts the hint arrow at (x, y), hidden, with a fresh bobbing effect.
void placeArrow(const Script& self, double x, double y);

}  // namespace gloop::recipe
