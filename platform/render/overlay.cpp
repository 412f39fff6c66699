#include "platform/render/overlay.h"

#include <algorithm>
#include <cmath>
#include <string>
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
  return std::max(32, static_cast<int>(std::lround(screenH * 0.09)));
}

void Overlay::rect(double x, double y, double w, double h, Color c, QuadBatch& out) const {
  const UvRect& uv = BuiltinArt::kWhite;
  Vertex v[4];
  const double xs[4] = {x, x + w, x + w, x}, ys[4] = {y + h, y + h, y, y};
  std::uint8_t rgba[4];
  packColor(c.r, c.g, c.b, c.a, rgba);
  for (int i = 0; i < 4; ++i) {
    v[i] = {
        static_cast<float>(xs[i]), static_cast<float>(ys[i]), (uv.u0 + uv.u1) / 2, (uv.v0 + uv.v1) / 2, {}};
    std::copy(rgba, rgba + 4, v[i].rgba);
  }
  out.add(white_, v);
}

void Overlay::text(std::string_view s, double cx, double cy, double px, Color c, QuadBatch& out) const {
  std::string str(s);
  struct FontVertex {
    float x, y, z;
    unsigned char color[4];
  };
  static thread_local std::vector<FontVertex> buf(4 * 1024);
  unsigned char col[4] = {255, 255, 255, 255};
  int quads = stb_easy_font_print(0, 0, str.data(), col, buf.data(),
                                  static_cast<int>(buf.size() * sizeof(FontVertex)));
  double w = stb_easy_font_width(str.data()) * px, h = 7 * px;  // capitals stand 7 units high
  double x0 = cx - w / 2, y0 = cy - h / 2;
  for (int q = 0; q < quads; ++q) {
    const FontVertex* f = &buf[static_cast<std::size_t>(q) * 4];
    double minX = std::min({f[0].x, f[1].x, f[2].x, f[3].x}),
           maxX = std::max({f[0].x, f[1].x, f[2].x, f[3].x});
    double minY = std::min({f[0].y, f[1].y, f[2].y, f[3].y}),
           maxY = std::max({f[0].y, f[1].y, f[2].y, f[3].y});
    rect(x0 + minX * px, y0 + minY * px, (maxX - minX) * px, (maxY - minY) * px, c, out);
  }
}

void Overlay::banner(int screenW, int screenH, QuadBatch& out) const {
  double h = OverlayLayout::bannerHeight(screenH);
  rect(0, 0, screenW, h, {0.98, 0.98, 0.96, 1}, out);
  rect(0, h - 2, screenW, 2, {0.75, 0.75, 0.72, 1}, out);
  double unit = h / 14;
  // The "Ad" badge every test banner carries, then its line.
  rect(unit * 2, h * 0.25, unit * 14, h * 0.5, {1, 0.8, 0.2, 1}, out);
  text("Ad", unit * 9, h / 2, unit * 0.8, {0.2, 0.2, 0.2, 1}, out);
  text("Test banner", screenW / 2.0, h / 2, unit, {0.25, 0.3, 0.45, 1}, out);
}

void Overlay::interstitial(int screenW, int screenH, QuadBatch& out) const {
  double W = screenW, H = screenH, u = std::min(W, H) / 100;
  rect(0, 0, W, H, {0.16, 0.12, 0.3, 1}, out);
  rect(W * 0.15, H * 0.18, W * 0.7, H * 0.64, {1, 1, 1, 1}, out);
  rect(W * 0.15, H * 0.18, W * 0.7, H * 0.12, {1, 0.8, 0.2, 1}, out);
  text("Ad", W / 2, H * 0.24, u * 0.9, {0.2, 0.2, 0.2, 1}, out);
  text("Test interstitial", W / 2, H * 0.48, u * 1.2, {0.25, 0.3, 0.45, 1}, out);
  text("Tap to close", W / 2, H * 0.66, u * 0.8, {0.4, 0.4, 0.45, 1}, out);
  // The close cross, top right.
  double s = u * 8, x = W - s * 1.5, y = s * 0.5;
  rect(x, y, s, s, {1, 1, 1, 0.9}, out);
  text("X", x + s / 2, y + s / 2, s / 9, {0.16, 0.12, 0.3, 1}, out);
}

}  // namespace gloop
