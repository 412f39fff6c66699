/*
 * Maps between screen pixels and world units through a centred viewport. resize limits the visible
 * width and leaves bars beyond those limits; both conversions rely on its results and undo each
 * other.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

namespace gloop {

void Camera::resize(int widthPx, int heightPx) {
  screenW_ = std::max(1, widthPx);
  screenH_ = std::max(1, heightPx);
  double aspect = static_cast<double>(screenW_) / screenH_;
  halfW_ = std::clamp(kHalfHeight * aspect, kMinHalfWidth, kMaxHalfWidth);
  int w = screenW_, h = screenH_;
  if (aspect > kMaxHalfWidth / kHalfHeight)
    w = static_cast<int>(std::lround(screenH_ * kMaxHalfWidth / kHalfHeight));
  else if (aspect < kMinHalfWidth / kHalfHeight)
    h = static_cast<int>(std::lround(screenW_ * kHalfHeight / kMinHalfWidth));
  view_ = {(screenW_ - w) / 2, (screenH_ - h) / 2, w, h};
}

Vec2 Camera::screenToWorld(Vec2 s) const {
  double u = (s.x - view_.x) / view_.w;  // 0..1 across the viewport
  // view_.y counts from the bottom, screen y from the top: a view 60 high on a screen of 101 has y
  // 20 and top 21.
  double top = screenH_ - view_.y - view_.h;
  double v = (s.y - top) / view_.h;  // 0 at the top
  return {(u * 2 - 1) * halfW_, (1 - v * 2) * kHalfHeight};
}

Vec2 Camera::worldToScreen(Vec2 w) const {
  double u = (w.x / halfW_ + 1) / 2;
  double v = (1 - w.y / kHalfHeight) / 2;
  double top = screenH_ - view_.y - view_.h;
  return {view_.x + u * view_.w, top + v * view_.h};
}

}  // namespace gloop
