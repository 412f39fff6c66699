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
  int levelFrom, levelTo;        // nextbtn: "level" levelFrom becomes levelTo (0: no progress)
  std::string_view nextScene;
};

inline constexpr RecipeTable kClearGlue{"clearglue",
                                        "GlueBottel",
                                        3.28347,
                                        Ease::OutElastic,
                                        DragKind::Clear,
                                        true,
                                        1.5,
                                        BeaterHolder::BowlTrigger,
                                        Ease::OutElastic,
                                        "nicework",
                                        {"BowlGlue", "BowlColr", "BowlSpray"},
                                        EndParticles::PlayPt2,
                                        "green",
                                        false,
                                        3,
                                        4,
                                        "selection"};

inline constexpr RecipeTable kCoconut{"coconutslim",
                                      "Salt",
                                      3.28347,
                                      Ease::OutElastic,
                                      DragKind::Floor,
                                      false,
                                      1.5,
                                      BeaterHolder::BowlTrigger,
                                      Ease::Linear,
                                      "nicework",
                                      {"BowlSalt", "BowlColr", "BowlShampo"},
                                      EndParticles::StopPt1,
                                      "red",
                                      false,
                                      0,
                                      0,
                                      "coconutfreezing"};

inline constexpr RecipeTable kDetergent{"detergentslim",
                                        "GlueBottel",
                                        2.99,
                                        Ease::Linear,
                                        DragKind::Clear,
                                        true,
                                        0.5,
                                        BeaterHolder::Manager,
                                        Ease::OutElastic,
                                        "goodwork",
                                        {"BowlGlue", "Bowlslain", ""},
                                        EndParticles::PlayPt2,
                                        "gray",
                                        true,
                                        0,
                                        0,
                                        "mixing"};

inline constexpr RecipeTable kFloor{"floorslim",
                                    "botel",
                                    3.28347,
                                    Ease::OutElastic,
                                    DragKind::Floor,
                                    false,
                                    1.5,
                                    BeaterHolder::BowlTrigger,
                                    Ease::OutElastic,
                                    "goodwork",
                                    {"bfloor", "bfwater", "bowloil"},
                                    EndParticles::PlayPt2,
                                    "sky-bluew",
                                    false,
                                    1,
                                    2,
                                    "selection"};

}  // namespace gloop::recipe
