#pragma once
// What the stand-in advertising SDK shows in a window: a full-width banner strip
// at the top edge and the full-screen interstitial card. Drawn in screen pixels
// (origin top-left) over the whole screen, bars included.
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/render/atlas.h"
#include "platform/render/quad_batch.h"

namespace gloop {

struct OverlayLayout {
  static int bannerHeight(int screenH);
};

// Optional atlas images for the banner and the card. When the game ships them the
// ads look like its own house ads; without them the plain built-in drawing stays.
// The banner is drawn at the strip's height, centred: its sides are cropped on
// narrow screens and its edge columns stretched to the screen's edges on wide ones.
inline constexpr std::string_view kAdBannerImage = "ad_banner";
inline constexpr std::string_view kAdCardImage = "ad_card";

class Overlay {
 public:
  explicit Overlay(int whiteTexture) : white_(whiteTexture) {}
  // The atlas (which must outlive its use here) and its page textures; nullptr for none.
  void setAtlas(const Atlas* atlas, std::vector<int> pageTextures);
  void banner(int screenW, int screenH, QuadBatch& out) const;
  void interstitial(int screenW, int screenH, QuadBatch& out) const;

  void rect(double x, double y, double w, double h, Color c, QuadBatch& out) const;
  // Blocky text (stb_easy_font) centred on (cx, cy), `px` pixels per font unit.
  void text(std::string_view s, double cx, double cy, double px, Color c, QuadBatch& out) const;

 private:
  struct Art {
    const AtlasImage* image = nullptr;
    int texture = 0;
    double texelU = 0;  // one page pixel in u
  };
  Art art(std::string_view name) const;
  // Part of an image (u0..u1 of the page) over the screen rectangle.
  void image(const Art& a, double u0, double u1, double x, double y, double w, double h,
             QuadBatch& out) const;
  void rect(double x, double y, double w, double h, Color top, Color bottom, QuadBatch& out) const;
  void builtinBanner(int screenW, int screenH, QuadBatch& out) const;
  void builtinInterstitial(int screenW, int screenH, QuadBatch& out) const;

  int white_;
  const Atlas* atlas_ = nullptr;
  std::vector<int> pageTextures_;
};

}  // namespace gloop
