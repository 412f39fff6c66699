#pragma once
// The game's orthographic camera: the 16:9 world, 6 units from bottom to top
// (y -3..3) and ±5.33 across, on every screen. What a child plays with is
// clipped to that frame: the scenes park things just beyond ±5.33 (a finished
// mould at x = 6.37 reaches in to 5.38), so showing more would show them, and a
// tablet's frame keeps the Next button at the right edge whole. A longer phone
// (sides) or a tablet (above and below) sees more of the world only through
// what bleeds (a scene's background, dims, curtains), drawn to the screen's edges.
#include "platform/math.h"

namespace gloop {

// A rectangle of the screen in pixels.
struct Viewport {
  int x = 0, y = 0, w = 0, h = 0;  // pixels, origin bottom-left (GL convention)
};

// Maps the world (6 units high, a 16:9 frame, y up) to the screen and back.
class Camera {
 public:
  // The world's half height: the frame is always 6 units high.
  static constexpr double kHalfHeight = 3.0;
  // The frame's half width, at 16:9.
  static constexpr double kMinHalfWidth = kHalfHeight * 16.0 / 9.0;
  // The frame never widens: wider screens see bleed beyond it.
  static constexpr double kMaxHalfWidth = kMinHalfWidth;

  // The screen's drawable size in pixels.
  void resize(int widthPx, int heightPx);
  // The drawable's width in pixels, as last given to resize().
  int screenWidth() const { return screenW_; }
  // The drawable's height in pixels.
  int screenHeight() const { return screenH_; }

  // The 16:9 frame on the screen, which clips all but what bleeds (the whole
  // screen at exactly 16:9).
  Viewport viewport() const { return view_; }
  // The world's extent at the screen's edges (at least the frame's).
  double screenHalfWidth() const { return halfW_ * screenW_ / view_.w; }
  // The world's half height at the screen's top and bottom edges.
  double screenHalfHeight() const { return kHalfHeight * screenH_ / view_.h; }
  // The frame's half width in world units.
  double halfWidth() const { return halfW_; }
  // The frame's half height in world units.
  double halfHeight() const { return kHalfHeight; }
  // Screen pixels per world unit.
  double pixelsPerUnit() const { return view_.h / (2 * kHalfHeight); }

  // Screen points have their origin at the top-left, y down, in pixels of the
  // size given to resize(); world points are y up. Points beyond the frame map
  // beyond ±halfWidth, where only what bleeds is seen.
  Vec2 screenToWorld(Vec2 screen) const;
  // The inverse of screenToWorld.
  Vec2 worldToScreen(Vec2 world) const;

 private:
  int screenW_ = 1, screenH_ = 1;
  Viewport view_{0, 0, 1, 1};
  double halfW_ = kHalfHeight;
};

}  // namespace gloop
