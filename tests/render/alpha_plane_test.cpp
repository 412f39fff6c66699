// Pages whose alpha is a plane of its own below their colour (the page's ETC1
// pages), drawn on a real GL ES 2 context: straight colour and alpha multiply
// into premultiplied colour, and a texture replaced by ordinary pixels draws
// the ordinary way again.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/render/gl_window.h"

namespace gloop::testing {
namespace {

// 4x8: colour in the top four rows, alpha (in green) in the bottom four.
Image stacked(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  Image img{4, 8, {}};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) {
      const std::vector<std::uint8_t> px =
          y < 4 ? std::vector<std::uint8_t>{r, g, b, 255} : std::vector<std::uint8_t>{0, a, 0, 255};
      img.rgba.insert(img.rgba.end(), px.begin(), px.end());
    }
  return img;
}

class AlphaPlane : public GlWindowTest {
 protected:
  // The middle of each half of the screen after a quad of `left` on the left half
  // and of `right` on the right, in one batch, over dark blue.
  std::vector<std::vector<int>> drawn(int left, int right) {
    gpu->clear(kW, kH, 0, 0, 0.2f);
    QuadBatch batch;
    for (const auto& [texture, x0] : {std::pair{left, -1.0f}, std::pair{right, 0.0f}}) {
      const Vertex corners[4] = {{x0, -1, 0, 1, {255, 255, 255, 255}},
                                 {x0 + 1, -1, 1, 1, {255, 255, 255, 255}},
                                 {x0 + 1, 1, 1, 0, {255, 255, 255, 255}},
                                 {x0, 1, 0, 0, {255, 255, 255, 255}}};
      batch.add(texture, corners);
    }
    gpu->draw(batch, Viewport{0, 0, kW, kH}, Projection{}, Viewport{0, 0, kW, kH});
    const Image img = gpu->readPixels(kW, kH);
    std::vector<std::vector<int>> out;
    for (int x : {kW / 4, kW * 3 / 4}) {
      const std::uint32_t p = img.pixel(x, kH / 2);
      out.push_back(
          {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255)});
    }
    return out;
  }
  std::vector<int> drawn(int texture) { return drawn(texture, texture)[0]; }
  static void expectNear(const std::vector<int>& got, const std::vector<int>& want) {
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 2) << "channel " << k;
  }
};

TEST_F(AlphaPlane, ColourAndAlphaPlanesCombineIntoPremultipliedColour) {
  struct Case {
    std::uint8_t r, g, b, a;
    std::vector<int> want;  // over the background (0, 0, 51)
  };
  for (const Case& c : {Case{200, 100, 50, 128, {100, 50, 50}},  // half clear: half the background shows
                        Case{240, 120, 60, 255, {240, 120, 60}},
                        Case{30, 30, 30, 0, {0, 0, 51}},  // colour over a clear alpha adds nothing
                        Case{200, 90, 90, 64, {50, 23, 61}}}) {
    const int t = gpu->createTexture(stacked(c.r, c.g, c.b, c.a));
    gpu->markAlphaPlane(t, true);
    SCOPED_TRACE(::testing::Message() << "alpha " << int{c.a});
    expectNear(drawn(t), c.want);
  }
}

TEST_F(AlphaPlane, AReplacedTextureDrawsTheOrdinaryWayAgain) {
  const int t = gpu->createTexture(stacked(200, 100, 50, 128));
  gpu->markAlphaPlane(t, true);
  expectNear(drawn(t), {100, 50, 50});
  // Plain pixels: opaque orange everywhere (as plain, the top half of the stack would show).
  Image plain{2, 2, std::vector<std::uint8_t>(16, 0)};
  for (int i = 0; i < 4; ++i) plain.rgba[static_cast<std::size_t>(i) * 4] = 250, plain.rgba[i * 4u + 3] = 255;
  gpu->replaceTexture(t, plain);
  expectNear(drawn(t), {250, 0, 0});
  // Plain and stacked textures side by side in one batch each draw their own way.
  const int s = gpu->createTexture(stacked(240, 120, 60, 255));
  gpu->markAlphaPlane(s, true);
  const auto both = drawn(t, s);
  expectNear(both[0], {250, 0, 0});
  expectNear(both[1], {240, 120, 60});
}

}  // namespace
}  // namespace gloop::testing
