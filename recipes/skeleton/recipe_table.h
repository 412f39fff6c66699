#pragma once
// What differs between the four recipe scenes, side by side. The shared steps
// (recipe_steps.h, recipe_manager.h, bowl_trigger.h) read everything
// scene-specific from one of these tables.
#include <array>
#include <string_view>

#include "platform/tween/easing.h"

namespace gloop::recipe {

enum class DragKind { Clear, Floor };              // clear_drag or floor_drag
enum class EndParticles { PlayPt2, StopPt1 };      // what awaybeater does with the sparkles
enum class BeaterHolder { BowlTrigger, Manager };  // which script runs the beater arrival

inline constexpr double kTableY = -1.416507;  // where every ingredient stands on the table
inline constexpr double kAwayX = 6.71;        // off screen to the right

// Where a poured thing comes to rest when it reaches its box: its drag ends,
// it stands at (x, y) in its parent and its box closes ("" = none to close).
struct Landing {
  std::string_view item;
  std::string_view box;
  double x = 0, y = 0;
};

// The colour dropper's drop: how long it falls into the bowl, how far right the
// colour bottle then leaves, and whether the sparkle or the drop's sound comes first.
struct ColourDrop {
  double fall = 0;
  double colourX = 0;
  bool sparkleFirst = false;
};

struct RecipeTable {
  std::string_view scene;
  std::string_view firstItem;
  double slideX;  // entry slide target x (y is kTableY)
  Ease slideEase;
  DragKind drag;     // for the ingredients and the beater
  bool colorCase;    // add_drag gives "Color" to the dropper
  double exitDelay;  // the manager's exit slide
  BeaterHolder beaterOn;
  Ease beaterEase;
  std::string_view praise;                     // when the beater lands in the bowl
  std::array<std::string_view, 3> bowlLayers;  // hidden by BeaterBtn, in order; "" = none
  EndParticles particles;
  std::string_view colourFrame;  // of floorani, once beaten
  bool ratingCheck;              // after the Next slide
  int levelFrom;                 // nextbtn: "level" levelFrom becomes levelTo (0: no progress)
  int levelTo;
  std::string_view nextScene;
  std::array<Landing, 4> landings{};  // the pouring script's, by item
  ColourDrop drop{};                  // for the recipes with a colour dropper
};

inline constexpr RecipeTable kClearGlue{
    .scene = "clearglue",
    .firstItem = "GlueBottel",
    .slideX = 3.28347,
    .slideEase = Ease::OutElastic,
    .drag = DragKind::Clear,
    .colorCase = true,
    .exitDelay = 1.5,
    .beaterOn = BeaterHolder::BowlTrigger,
    .beaterEase = Ease::OutElastic,
    .praise = "nicework",
    .bowlLayers = {"BowlGlue", "BowlColr", "BowlSpray"},
    .particles = EndParticles::PlayPt2,
    .colourFrame = "green",
    .ratingCheck = false,
    .levelFrom = 3,
    .levelTo = 4,
    .nextScene = "selection",
    .landings = {{{"GlueBottel", "Box1", -0.17, 0.3},
                  {"AirFreshner", "Box2", 1.17, 0.3961313},
                  {"Colorpicker", "drop", -6.87, 2.91}}},
    .drop = {.fall = 0.7, .colourX = 10.49, .sparkleFirst = true},
};

inline constexpr RecipeTable kCoconut{
    .scene = "coconutslim",
    .firstItem = "Salt",
    .slideX = 3.28347,
    .slideEase = Ease::OutElastic,
    .drag = DragKind::Floor,
    .colorCase = false,
    .exitDelay = 1.5,
    .beaterOn = BeaterHolder::BowlTrigger,
    .beaterEase = Ease::Linear,
    .praise = "nicework",
    .bowlLayers = {"BowlSalt", "BowlColr", "BowlShampo"},
    .particles = EndParticles::StopPt1,
    .colourFrame = "red",
    .ratingCheck = false,
    .levelFrom = 0,
    .levelTo = 0,
    .nextScene = "coconutfreezing",
    .landings = {{{"Salt", "Box1", 0.6692526, -0.1214608},
                  {"Shampo", "Box2", -1.141431, 1.233677},
                  {"Colorpicker", "drop", -3.47, 1.98}}},
    .drop = {.fall = 1.5, .colourX = 10, .sparkleFirst = false},
};

inline constexpr RecipeTable kDetergent{
    .scene = "detergentslim",
    .firstItem = "GlueBottel",
    .slideX = 2.99,
    .slideEase = Ease::Linear,
    .drag = DragKind::Clear,
    .colorCase = true,
    .exitDelay = 0.5,
    .beaterOn = BeaterHolder::Manager,
    .beaterEase = Ease::OutElastic,
    .praise = "goodwork",
    .bowlLayers = {"BowlGlue", "Bowlslain", ""},
    .particles = EndParticles::PlayPt2,
    .colourFrame = "gray",
    .ratingCheck = true,
    .levelFrom = 0,
    .levelTo = 0,
    .nextScene = "mixing",
    .landings = {{{"GlueBottel", "Box1", 0.3677492, 0.4024799},
                  {"AirFreshner", "Box2", 0.3106973, 0.6870853},
                  {"Detergent", "Box3", 0.3106973, 0.6870853}}},
};

inline constexpr RecipeTable kFloor{
    .scene = "floorslim",
    .firstItem = "botel",
    .slideX = 3.28347,
    .slideEase = Ease::OutElastic,
    .drag = DragKind::Floor,
    .colorCase = false,
    .exitDelay = 1.5,
    .beaterOn = BeaterHolder::BowlTrigger,
    .beaterEase = Ease::OutElastic,
    .praise = "goodwork",
    .bowlLayers = {"bfloor", "bfwater", "bowloil"},
    .particles = EndParticles::PlayPt2,
    .colourFrame = "sky-bluew",
    .ratingCheck = false,
    .levelFrom = 1,
    .levelTo = 2,
    .nextScene = "selection",
    .landings = {{{"botel", "oil", 0.16, 0.25},
                  {"water", "waterlayer", 0.16, 0.25},
                  {"Spoon", "floors", -0.2752593, 0.5564275}}},
};

}  // namespace gloop::recipe
