/*
 * Draws the ad banner strip and the full-screen ad card as textured quads in screen pixels, y
 * growing downwards. Both look their image up by name on each call and turn to a built-in drawing
 * when it can't be found or has no height. Order matters in the batch: backgrounds are added
 * before what lies on them. Text becomes small rectangles, one per font quad, so it shares the
 * white texture with the plain shapes.
 */
#include "platform/render/overlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/builtin_art.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb/stb_easy_font.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gloop {

int OverlayLayout::bannerHeight(int screenH) {
  // 9% of the screen height, but at least 32 pixels: a height of 1920 gives 173, while 300 would
  // give 27 and so gets 32.
  return std::max(32, static_cast<int>(std::lround(screenH * 0.09)));
}

// The textures are indexed by atlas page number, so both arguments have to describe the same
// atlas.
void Overlay::setAtlas(const Atlas* atlas, std::vector<int> pageTextures) {
  atlas_ = atlas;
  pageTextures_ = std::move(pageTextures);
}

// A null image in the result means "not available": no atlas, an unknown name, or a page without a
// texture. Callers must test it before calling image(), which dereferences it.
Overlay::Art Overlay::art(std::string_view name) const {
  if (!atlas_) return {};
  const AtlasImage* img = atlas_->find(name);
  if (!img || img->page < 0 || static_cast<std::size_t>(img->page) >= pageTextures_.size()) return {};
  const AtlasPage& page = atlas_->pages()[static_cast<std::size_t>(img->page)];
  return {img, pageTextures_[static_cast<std::size_t>(img->page)], page.w > 0 ? 1.0 / page.w : 0};
}

void Overlay::image(const Art& a, double u0, double u1, double x, double y, double w, double h,
                    QuadBatch& out) const {
  Vertex v[4];
  // Corners run bottom-left, bottom-right, top-right, top-left as QuadBatch expects. With y
  // downwards the bottom edge is y + h, and it takes v1.
  const double xs[4] = {x, x + w, x + w, x}, ys[4] = {y + h, y + h, y, y};
  const double us[4] = {u0, u1, u1, u0}, vs[4] = {a.image->v1, a.image->v1, a.image->v0, a.image->v0};
  for (int i = 0; i < 4; ++i) {
    v[i] = {static_cast<float>(xs[i]),
            static_cast<float>(ys[i]),
            static_cast<float>(us[i]),
            static_cast<float>(vs[i]),
            {255, 255, 255, 255}};
  }
  out.add(a.texture, v);
}

void Overlay::rect(double x, double y, double w, double h, Color top, Color bottom, QuadBatch& out) const {
  const UvRect& uv = BuiltinArt::kWhite;
  Vertex v[4];
  const double xs[4] = {x, x + w, x + w, x}, ys[4] = {y + h, y + h, y, y};
  for (int i = 0; i < 4; ++i) {
    // The first two corners are the bottom ones; the colours between them and the top pair are
    // interpolated into a vertical gradient.
    const Color& c = i < 2 ? bottom : top;
    // All four corners sample the centre of the white patch, so filtering stays away from its
    // edges and the tint alone gives the colour.
    v[i] = {
        static_cast<float>(xs[i]), static_cast<float>(ys[i]), (uv.u0 + uv.u1) / 2, (uv.v0 + uv.v1) / 2, {}};
    packColor(c.r, c.g, c.b, c.a, v[i].rgba);
  }
  out.add(white_, v);
}

void Overlay::rect(double x, double y, double w, double h, Color c, QuadBatch& out) const {
  rect(x, y, w, h, c, c, out);
}

void Overlay::text(std::string_view s, double cx, double cy, double px, Color c, QuadBatch& out) const {
  // The font functions read up to a terminating zero, which a string_view doesn't promise, hence
  // the copy.
  std::string str(s);
  struct FontVertex {
    float x, y, z;
    unsigned char color[4];
  };
  // Room for 1024 quads, kept per thread to spare an allocation for each text. stb_easy_font stops
  // when the buffer is full, so longer text is cut off.
  static thread_local std::vector<FontVertex> buf(4 * 1024);
  unsigned char col[4] = {255, 255, 255, 255};
  int quads = stb_easy_font_print(0, 0, str.data(), col, buf.data(),
                                  static_cast<int>(buf.size() * sizeof(FontVertex)));
  double w = stb_easy_font_width(str.data()) * px, h = 7 * px;  // capitals stand 7 units high
  double x0 = cx - w / 2, y0 = cy - h / 2;
  for (int q = 0; q < quads; ++q) {
    const FontVertex* f = &buf[static_cast<std::size_t>(q) * 4];
    // The glyph quads are upright boxes, so their extremes describe them fully whatever the corner
    // order. The colour stb wrote is ignored in favour of c.
    double minX = std::min({f[0].x, f[1].x, f[2].x, f[3].x}),
           maxX = std::max({f[0].x, f[1].x, f[2].x, f[3].x});
    double minY = std::min({f[0].y, f[1].y, f[2].y, f[3].y}),
           maxY = std::max({f[0].y, f[1].y, f[2].y, f[3].y});
    rect(x0 + minX * px, y0 + minY * px, (maxX - minX) * px, (maxY - minY) * px, c, out);
  }
}

void Overlay::banner(int screenW, int screenH, QuadBatch& out) const {
  Art a = art(kAdBannerImage);
  if (!a.image || a.image->units.y <= 0) return builtinBanner(screenW, screenH, out);
  double h = OverlayLayout::bannerHeight(screenH), W = screenW;
  double full = h * a.image->units.x / a.image->units.y;  // the art's width at the strip's height
  double du = a.image->u1 - a.image->u0;
  // Too wide for the screen: crop both sides equally. Art 800 wide on a 600 pixel screen loses a
  // quarter of its u range, an eighth at each side.
  if (full >= W) {
    double crop = du * (1 - W / full) / 2;
    image(a, a.image->u0 + crop, a.image->u1 - crop, 0, 0, W, h, out);
    return;
  }
  // Half a pixel in from each edge is the centre of the outermost column, so the stretched sides
  // don't blend in neighbouring atlas pixels. Art 800 wide on a 1000 pixel screen leaves x = 100
  // to fill on both sides.
  double x = (W - full) / 2, left = a.image->u0 + a.texelU / 2, right = a.image->u1 - a.texelU / 2;
  image(a, left, left, 0, 0, x, h, out);
  image(a, a.image->u0, a.image->u1, x, 0, full, h, out);
  image(a, right, right, x + full, 0, W - x - full, h, out);
}

void Overlay::builtinBanner(int screenW, int screenH, QuadBatch& out) const {
  double h = OverlayLayout::bannerHeight(screenH);
  rect(0, 0, screenW, h, {0.98, 0.98, 0.96, 1}, out);
  rect(0, h - 2, screenW, 2, {0.75, 0.75, 0.72, 1}, out);
  double unit = h / 14;
  // The "Ad" badge every test banner carries, then its line.
  rect(unit * 2, h * 0.25, unit * 14, h * 0.5, {1, 0.8, 0.2, 1}, out);
  // The badge spans 2 to 16 units, so its centre is at 9.
  text("Ad", unit * 9, h / 2, unit * 0.8, {0.2, 0.2, 0.2, 1}, out);
  text("Test banner", screenW / 2.0, h / 2, unit, {0.25, 0.3, 0.45, 1}, out);
}

void Overlay::interstitial(int screenW, int screenH, QuadBatch& out) const {
  Art a = art(kAdCardImage);
  if (!a.image || a.image->units.y <= 0) return builtinInterstitial(screenW, screenH, out);
  double W = screenW, H = screenH;
  rect(0, 0, W, H, {0.32, 0.17, 0.47, 1}, {0.13, 0.09, 0.27, 1}, out);
  // As big as fits in most of the screen, leaving a margin of the surround.
  double aspect = a.image->units.x / a.image->units.y;
  // The tighter limit wins. On 1080 x 1920 with aspect 0.75 the height is min(1574.4, 1267.2) =
  // 1267.2 and the width 950.4, which is 88% of the screen.
  double h = std::min(H * 0.82, W * 0.88 / aspect), w = h * aspect;
  image(a, a.image->u0, a.image->u1, (W - w) / 2, (H - h) / 2, w, h, out);
}

void Overlay::builtinInterstitial(int screenW, int screenH, QuadBatch& out) const {
  // Text and cross scale with the shorter side, so they keep their proportions in portrait and
  // landscape.
  double W = screenW, H = screenH, u = std::min(W, H) / 100;
  rect(0, 0, W, H, {0.16, 0.12, 0.3, 1}, out);
  rect(W * 0.15, H * 0.18, W * 0.7, H * 0.64, {1, 1, 1, 1}, out);
  rect(W * 0.15, H * 0.18, W * 0.7, H * 0.12, {1, 0.8, 0.2, 1}, out);
  text("Ad", W / 2, H * 0.24, u * 0.9, {0.2, 0.2, 0.2, 1}, out);
  text("Test interstitial", W / 2, H * 0.48, u * 1.2, {0.25, 0.3, 0.45, 1}, out);
  text("Tap to close", W / 2, H * 0.66, u * 0.8, {0.4, 0.4, 0.45, 1}, out);
  // The close cross, top right.
  double s = u * 8, x = W - s * 1.5, y = s * 0.5;
  // The square is s wide and starts 1.5 s from the right edge, which leaves a gap of s / 2 there
  // and at the top.
  rect(x, y, s, s, {1, 1, 1, 0.9}, out);
  text("X", x + s / 2, y + s / 2, s / 9, {0.16, 0.12, 0.3, 1}, out);
}

}  // namespace gloop
