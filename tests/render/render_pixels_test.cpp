// The renderer on a real GL ES 2 context: what ends up in the pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ads/ads_sdk.h"
#include "platform/render/overlay.h"
#include "tests/render/gl_window.h"
#include "tests/render/scene_kit.h"

namespace gloop::testing {
namespace {

// The SDK seen from the renderer: only whether the banner or the card shows.
struct ShowingAds : AdsSdk {
  bool banner = false, card = false;
  void initialise(bool, std::function<void()>) override {}
  void loadBanner(const std::string&, const AdRequest&, std::function<void(std::string)>) override {}
  void showBanner() override {}
  void hideBanner() override {}
  void loadInterstitial(const std::string&, const AdRequest&, InterstitialCallbacks) override {}
  bool interstitialReady() const override { return false; }
  void showInterstitial() override {}
  void step(double) override {}
  bool bannerVisible() const override { return banner; }
  bool interstitialVisible() const override { return card; }
  void closeInterstitial() override { card = false; }
};

struct Rgb {
  int r, g, b;
};

class RenderPixels : public GlWindowTest {
 protected:
  void SetUp() override {
    GlWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    renderer->setAtlas(tiny.atlas, tiny.pages);
    fx.addScene("s", R"({"background": [0, 0, 0.2], "objects": []})");
    fx.boot();
  }
  Image frame(const AdsSdk* ads = nullptr) {
    renderer->draw(*fx.engine, ads);
    return renderer->screenshot();
  }
  // The pixel at world point w.
  static Rgb at(const Image& img, Vec2 w, const Camera& cam) {
    Vec2 s = cam.worldToScreen(w);
    std::uint32_t p = img.pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255)};
  }
  Rgb at(const Image& img, Vec2 w) const { return at(img, w, renderer->camera()); }
  static void expectRgb(Rgb got, Rgb want, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
  }
  static constexpr Rgb kBackground{0, 0, 51};

  EngineFixture fx;
  TinyAtlas tiny;
};

TEST_F(RenderPixels, SpriteShowsItsTintAndBlendsByAlpha) {
  addSprite(fx.make("opaque"), "white", {1, 0.5, 0, 1}, 0);
  GameObject& glass = fx.make("glass");
  glass.setLocalPosition({3, 0, 0});
  addSprite(glass, "white", {1, 1, 1, 0.5}, 0);
  Image img = frame();
  expectRgb(at(img, {0, 0}), {255, 128, 0});
  expectRgb(at(img, {3, 0}), {128, 128, 153});  // half white over the background
  expectRgb(at(img, {-3, 2}), kBackground);
}

TEST_F(RenderPixels, SortingOrderDecidesWhichIsOnTop) {
  struct Case {
    int orderFirst, orderSecond;
    Rgb top;
  };
  const Rgb red{255, 0, 0}, green{0, 255, 0};
  for (Case c : {Case{2, 1, red}, Case{1, 2, green}, Case{4, 4, green}}) {
    SCOPED_TRACE(std::to_string(c.orderFirst) + " vs " + std::to_string(c.orderSecond));
    GameObject& a = fx.make("first");
    addSprite(a, "white", {1, 0, 0, 1}, c.orderFirst, {2, 2});
    GameObject& b = fx.make("second");  // made later: on top when the orders tie
    b.setLocalPosition({0.5, 0, 0});
    addSprite(b, "white", {0, 1, 0, 1}, c.orderSecond, {2, 2});
    Image img = frame();
    expectRgb(at(img, {0.25, 0}), c.top);
    expectRgb(at(img, {-0.75, 0}), red);
    expectRgb(at(img, {1.25, 0}), green);
    a.destroy();
    b.destroy();
    fx.frames(1);
  }
}

TEST_F(RenderPixels, ClippedSpriteShowsOnlyItsLeftPart) {
  Sprite& bar = addSprite(fx.make("fill"), "white", {1, 1, 0, 1}, 0, {4, 1});
  for (double w : {1.0, 0.5, 0.25}) {
    bar.clip = Rect{0, 0, w, 1};
    Image img = frame();
    int row = kH / 2, covered = 0, firstX = -1;
    for (int x = 0; x < kW; ++x) {
      std::uint32_t p = img.pixel(x, row);
      if ((p >> 24) > 200 && ((p >> 16) & 255) > 200) {
        if (firstX < 0) firstX = x;
        ++covered;
      }
    }
    SCOPED_TRACE(w);
    // 4 units at 30 px per unit, starting at world x = -2 (pixel 100).
    EXPECT_NEAR(covered, 120 * w, 1.5);
    EXPECT_NEAR(firstX, 100, 1);
  }
}

TEST_F(RenderPixels, HiddenSpriteIsInvisible) {
  Sprite& s = addSprite(fx.make("ghost"), "white", {1, 0, 0, 1}, 0);
  s.hide();
  expectRgb(at(frame(), {0, 0}), kBackground);
  s.show();
  expectRgb(at(frame(), {0, 0}), {255, 255, 255});
}

TEST_F(RenderPixels, ScrolledTextureWrapsAround) {
  Sprite& s = addSprite(fx.make("belt"), "split", Color::shown(), 0, {4, 2});
  Image plain = frame();
  expectRgb(at(plain, {-1, 0}), {255, 0, 0});
  expectRgb(at(plain, {1, 0}), {0, 0, 255});
  s.textureOffset = {0.5, 0};
  Image moved = frame();
  expectRgb(at(moved, {-1, 0}), {0, 0, 255});
  expectRgb(at(moved, {1, 0}), {255, 0, 0});
}

// Past the 16:9 frame only what bleeds is drawn: a background reaches the
// screen's edges, what is parked off stage stays out of sight, and a dim over
// the frame dims the bleeding background too. Wide (4:1) and tall (1:1) screens.
TEST_F(RenderPixels, OnlyWhatBleedsIsDrawnPastTheFrame) {
  struct Case {
    int w, h;
    Vec2 beyond;  // a point past the frame, on the screen
  };
  for (Case c : {Case{kW, 80, {6.7, 0}}, Case{kH, kH, {0, 3.6}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    renderer->resize(c.w, c.h);
    GameObject& far = fx.make("offscreen");
    far.setLocalPosition({c.beyond.x, c.beyond.y, 0});
    addSprite(far, "white", {1, 0, 0, 1}, 1, {1, 1});
    GameObject& bg = fx.make("background");
    addSprite(bg, "white", {0, 1, 0, 1}, -1, {40, 40}).bleed = true;
    renderer->draw(*fx.engine, nullptr);
    Image img = gpu->readPixels(c.w, c.h);
    const Camera& cam = renderer->camera();
    expectRgb(at(img, {0, 0}, cam), {0, 255, 0});
    expectRgb(at(img, c.beyond, cam), {0, 255, 0});  // the background, not the parked sprite
    expectRgb(at(img, {-c.beyond.x, -c.beyond.y}, cam), {0, 255, 0});
    // A dim over everything: the same half dark inside the frame and past it.
    GameObject& dim = fx.make("dim");
    addSprite(dim, "white", {0, 0, 0, 0.5}, 5, {40, 40}).bleed = true;
    renderer->draw(*fx.engine, nullptr);
    img = gpu->readPixels(c.w, c.h);
    expectRgb(at(img, {0, 0}, cam), {0, 128, 0});
    expectRgb(at(img, c.beyond, cam), {0, 128, 0});
    for (GameObject* o : {&far, &bg, &dim}) o->destroy();
    fx.frames(1);
  }
}

TEST_F(RenderPixels, AdBannerAtTheTopAndCardOverEverything) {
  addSprite(fx.make("big"), "white", {1, 0, 0, 1}, 100, {20, 10});
  ShowingAds ads;
  ads.banner = true;
  Image img = frame(&ads);
  int strip = OverlayLayout::bannerHeight(kH);
  std::uint32_t top = img.pixel(kW - 3, 1), below = img.pixel(kW - 3, strip + 2);
  EXPECT_GT(top >> 24, 240u);  // the strip is near white over the red sprite
  EXPECT_GT((top >> 8) & 255, 240u);
  expectRgb({static_cast<int>(below >> 24), static_cast<int>((below >> 16) & 255),
             static_cast<int>((below >> 8) & 255)},
            {255, 0, 0});
  ads.card = true;
  Image card = frame(&ads);
  std::uint32_t corner = card.pixel(2, kH - 2), middle = card.pixel(kW / 2 - 40, kH / 2 + 25);
  EXPECT_LT(corner >> 24, 80u);          // the card's dark surround, not the red sprite
  EXPECT_GT((middle >> 8) & 255, 240u);  // the white panel
}

TEST_F(RenderPixels, AdArtFromTheAtlasWhenItIsThere) {
  // "split" (red | blue) stands in for the art: a banner 8:1, narrower than the
  // strip (its edge columns must reach the screen's edges), and a 2:1 card.
  Atlas atlas = tiny.atlas;
  atlas.addImage(std::string(kAdBannerImage), 0, 12, 1, 8, 8, {8, 1});
  atlas.addImage(std::string(kAdCardImage), 0, 12, 1, 8, 8, {2, 1});
  renderer->setAtlas(atlas, tiny.pages);
  addSprite(fx.make("big"), "white", {0, 1, 0, 1}, 100, {20, 10});
  ShowingAds ads;
  ads.banner = true;
  Image img = frame(&ads);
  int strip = OverlayLayout::bannerHeight(kH);
  auto rgb = [](const Image& i, int x, int y) {
    std::uint32_t p = i.pixel(x, y);
    return Rgb{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255),
               static_cast<int>((p >> 8) & 255)};
  };
  expectRgb(rgb(img, 2, strip / 2), {255, 0, 0});
  expectRgb(rgb(img, kW / 2 - 40, strip / 2), {255, 0, 0});
  expectRgb(rgb(img, kW / 2 + 40, strip / 2), {0, 0, 255});
  expectRgb(rgb(img, kW - 3, strip / 2), {0, 0, 255});
  expectRgb(rgb(img, kW / 2, strip + 2), {0, 255, 0});  // the strip keeps its height
  ads.card = true;
  Image card = frame(&ads);
  expectRgb(rgb(card, kW / 2 - 40, kH / 2), {255, 0, 0});
  expectRgb(rgb(card, kW / 2 + 40, kH / 2), {0, 0, 255});
  Rgb corner = rgb(card, 2, kH - 2);
  EXPECT_LT(corner.g, 80);  // the dark surround, not the green sprite
}

}  // namespace
}  // namespace gloop::testing
