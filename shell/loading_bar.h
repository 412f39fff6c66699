#pragma once
// The loading bar: a clipped sprite whose clip width is the fill, 0 empty to 1
// full. The width is always read back from the sprite. The owning scene keeps
// its own "running" flag and overlay; the bar only fills.
//
//   reset:  LoadingBar::reset(*fill);               // clip (0, 0, 0, 1)
//   frame:  if (isok && LoadingBar::step(*fill, engine().deltaTime())) {
//             isok = false;  ... the owner's finishing actions ...
//           }
#include <string_view>

namespace gloop {

class GameObject;

class LoadingBar {
 public:
  static constexpr double kRate = 0.3;  // of the bar's length per second

  // Empties the bar: clip rectangle (0, 0, 0, 1).
  static void reset(GameObject& fill);
  // One frame: a width at most 1 grows by dt × 0.3 and this returns false; a
  // width above 1 is left as it is and this returns true (the bar is full).
  // A fill without a clipped sprite is reported once in the log and counts as full.
  // With `scene`, that scene's art loads while the bar fills, and a full bar
  // waits until all of it is in memory.
  static bool step(GameObject& fill, double dt, std::string_view scene = {});
  // The width now shown (0 when the fill has no clipped sprite).
  static double width(const GameObject& fill);
};

}  // namespace gloop
