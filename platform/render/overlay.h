#pragma once
// What the stand-in advertising SDK shows in a window: a full-width banner strip
// at the top edge and the full-screen interstitial card. Drawn in screen pixels
// (origin top-left) over the whole screen, bars included.
#include <string_view>

#include "platform/math.h"
#include "platform/render/quad_batch.h"

namespace gloop {

struct OverlayLayout {
  static int bannerHeight(int screenH);
};

class Overlay {
 public:
  explicit Overlay(int whiteTexture) : white_(whiteTexture) {}
  void banner(int screenW, int screenH, QuadBatch& out) const;
  void interstitial(int screenW, int screenH, QuadBatch& out) const;

  void rect(double x, double y, double w, double h, Color c, QuadBatch& out) const;
  // Blocky text (stb_easy_font) centred on (cx, cy), `px` pixels per font unit.
  void text(std::string_view s, double cx, double cy, double px, Color c, QuadBatch& out) const;

 private:
  int white_;
};

}  // namespace gloop
