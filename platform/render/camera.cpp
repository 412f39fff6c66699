#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

namespace gloop {

void Camera::resize(int widthPx, int heightPx) {
  screenW_ = std::max(1, widthPx);
  screenH_ = std::max(1, heightPx);
  double aspect = static_cast<double>(screenW_) / screenH_;
  halfW_ = std::min(kHalfHeight * aspect, kMaxHalfWidth);
  int w = screenW_;
  if (aspect > kMaxHalfWidth / kHalfHeight)
    w = static_cast<int>(std::lround(screenH_ * kMaxHalfWidth / kHalfHeight));
  view_ = {(screenW_ - w) / 2, 0, w, screenH_};
}

Vec2 Camera::screenToWorld(Vec2 s) const {
  double u = (s.x - view_.x) / view_.w;  // 0..1 across the viewport
  double v = s.y / view_.h;              // 0 at the top
  return {(u * 2 - 1) * halfW_, (1 - v * 2) * kHalfHeight};
}

Vec2 Camera::worldToScreen(Vec2 w) const {
  double u = (w.x / halfW_ + 1) / 2;
  double v = (1 - w.y / kHalfHeight) / 2;
  return {view_.x + u * view_.w, v * view_.h};
}

}  // namespace gloop
