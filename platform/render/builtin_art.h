#pragma once
// A small texture the renderer makes itself: a white block for plain quads
// (the ad strip, the card, bars of text), a soft dot and a star for particles.
#include "platform/render/image.h"

namespace gloop {

struct UvRect {
  float u0, v0, u1, v1;
};

struct BuiltinArt {
  static constexpr int kSize = 64;
  static constexpr UvRect kWhite{1.5f / 64, 1.5f / 64, 2.5f / 64, 2.5f / 64};
  static constexpr UvRect kDot{0.5f, 0.0f, 1.0f, 0.5f};
  static constexpr UvRect kStar{0.0f, 0.5f, 0.5f, 1.0f};
  // Premultiplied RGBA, kSize x kSize.
  static Image make();
};

}  // namespace gloop
