// What the renderer loads from atlas files on a real context: only the pages
// of what a frame shows, filled from the threads that decode them where the
// window has a second context.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/render/gl_window.h"
#include "tests/render/scene_kit.h"

namespace gloop::testing {
namespace {

#ifndef GLOOP_NO_WINDOW
class ArtLoading : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;
  static constexpr std::size_t kPage0Bytes = 32 * 16 * 4, kPage1Bytes = 16 * 16 * 4;

  void SetUp() override {
    if (!windowTestsCanRun()) GTEST_SKIP() << "no display (run under xvfb-run)";
    dir = std::filesystem::temp_directory_path() / ("gloop-art-loading-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The tiny atlas's page, and a second page that is all green.
    writePng((dir / "page.png").string(), tiny.pages[0]);
    Image green{16, 16, {}};
    for (int i = 0; i < 16 * 16; ++i) green.rgba.insert(green.rgba.end(), {0, 255, 0, 255});
    writePng((dir / "green.png").string(), green);
    std::ofstream(dir / "atlas.json") << R"({"pixelsPerUnit": 8,
      "pages": [{"file": "page.png", "w": 32, "h": 16}, {"file": "green.png", "w": 16, "h": 16}],
      "images": {"white": {"page": 0, "x": 1, "y": 1, "w": 8, "h": 8, "units": [1, 1]},
                 "split": {"page": 0, "x": 12, "y": 1, "w": 8, "h": 8, "units": [1, 1]},
                 "green": {"page": 1, "x": 2, "y": 2, "w": 12, "h": 12, "units": [1, 1]}}})";
    fx.addScene("s", R"({"background": [0, 0, 0.2], "objects": []})");
    fx.boot();
    addSprite(fx.make("split"), "split", Color::shown(), 0, {4, 4});
    GameObject& tinted = fx.make("tinted");
    tinted.setLocalPosition({3.5, 0, 0});
    addSprite(tinted, "white", {1, 0.5, 0, 1}, 0);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  struct Gl {
    explicit Gl(bool secondContext = false, UploadContext* upload = nullptr)
        : window(options(secondContext)) {
      gpu.shareTexturesWith(upload ? upload : window.uploadContext());
      renderer.resize(kW, kH);
    }
    static WindowOptions options(bool secondContext) {
      WindowOptions o;
      o.width = kW;
      o.height = kH;
      o.hidden = true;
      o.vsync = false;
      o.uploadContext = secondContext;
      return o;
    }
    SdlWindow window;
    GlGpu gpu;
    Renderer renderer{gpu};
  };

  Image frame(Renderer& r) {
    r.draw(*fx.engine, nullptr);
    return r.screenshot();
  }
  // Whether the pixel at world point w is within 2 of 0xRRGGBB.
  static ::testing::AssertionResult near(const Image& img, Vec2 w, std::uint32_t rgb) {
    Camera cam;
    cam.resize(kW, kH);
    Vec2 s = cam.worldToScreen(w);
    std::uint32_t p = img.pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    for (int shift : {24, 16, 8})
      if (std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((rgb >> (shift - 8)) & 255)) > 2)
        return ::testing::AssertionFailure()
               << "pixel " << std::hex << (p >> 8) << " at " << w.x << ", " << w.y;
    return ::testing::AssertionSuccess();
  }

  std::filesystem::path dir;
  TinyAtlas tiny;
  EngineFixture fx;
};

// Counts the times a second context was made current; `inner` null: the driver refuses.
struct CountingContext : UploadContext {
  explicit CountingContext(UploadContext* c) : inner(c) {}
  bool makeCurrent() override {
    ++asked;
    bool made = inner && inner->makeCurrent();
    current += made ? 1 : 0;
    return made;
  }
  void release() override { inner->release(); }
  UploadContext* inner;
  int asked = 0, current = 0;
};

// The same frame whether the pages were filled on the GL thread, through the
// window's second context from the threads that decoded them (pages decoded
// before the renderer existed, the first scene's, going up at once), or by the
// GL thread after the second context refused.
TEST_F(ArtLoading, PagesFilledOffTheGlThreadDrawTheSamePixels) {
  Image want;
  {
    Gl gl;
    ASSERT_EQ(gl.window.uploadContext(), nullptr);
    gl.renderer.loadAtlas(dir.string());
    want = frame(gl.renderer);
    EXPECT_EQ(gl.renderer.atlasTextureBytes(), kPage0Bytes);
  }
  // And it is the art, not two blank frames: red and blue halves, the orange tint.
  EXPECT_TRUE(near(want, {-1, 0}, 0xff0000));
  EXPECT_TRUE(near(want, {1, 0}, 0x0000ff));
  EXPECT_TRUE(near(want, {3.5, 0}, 0xff8000));
  EXPECT_TRUE(near(want, {-4, 2.5}, 0x000033));
  for (bool early : {false, true}) {
    Gl gl(true);
    // The test display has EGL (Mesa): a missing second context here is a fault.
    ASSERT_NE(gl.window.uploadContext(), nullptr);
    CountingContext counting(gl.window.uploadContext());
    gl.gpu.shareTexturesWith(&counting);
    gl.renderer.loadAtlas(dir.string(), early ? std::make_shared<EarlyPages>(dir.string(), "s") : nullptr);
    gl.gpu.warmUp();
    Image got = frame(gl.renderer);
    EXPECT_EQ(gl.renderer.atlasTextureBytes(), kPage0Bytes) << early;
    EXPECT_TRUE(got.rgba == want.rgba) << early;
    EXPECT_GE(counting.current, 1) << early;
    EXPECT_EQ(counting.current, counting.asked) << early;
  }
  CountingContext refusing(nullptr);
  Gl gl(false, &refusing);
  gl.renderer.loadAtlas(dir.string());
  Image got = frame(gl.renderer);
  EXPECT_EQ(refusing.asked, 1);
  EXPECT_EQ(gl.renderer.atlasTextureBytes(), kPage0Bytes);
  EXPECT_TRUE(got.rgba == want.rgba);
}

// Where EGL cannot be loaded, a window that asks for a second context opens
// through GLX without one, and the GL thread fills the pages: the same frame.
TEST_F(ArtLoading, WithoutEglTheWindowStillOpensAndDrawsTheSame) {
  Image want;
  {
    Gl gl;
    gl.renderer.loadAtlas(dir.string());
    want = frame(gl.renderer);
  }
  struct NoEgl {
    NoEgl() { setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1", 1); }
    ~NoEgl() { unsetenv("SDL_VIDEO_EGL_DRIVER"); }
  } noEgl;
  Gl gl(true);
  EXPECT_EQ(gl.window.uploadContext(), nullptr);
  gl.renderer.loadAtlas(dir.string());
  gl.gpu.warmUp();
  Image got = frame(gl.renderer);
  EXPECT_EQ(gl.renderer.atlasTextureBytes(), kPage0Bytes);
  EXPECT_TRUE(got.rgba == want.rgba);
}

// A dialog parked beyond the edge costs the first frame nothing, and its art is
// there the moment it slides into view. Each case parks it beyond one side.
TEST_F(ArtLoading, ArtWhollyOffScreenWaitsUntilItComesIntoView) {
  const double halfW = Camera::kMinHalfWidth;
  GameObject& dialog = fx.make("dialog");
  addSprite(dialog, "green", Color::shown(), 1);
  for (Vec2 parked : {Vec2{halfW + 0.6, 0}, Vec2{-halfW - 0.6, 0}, Vec2{0, 3.6}, Vec2{-4, -3.6}}) {
    Gl gl;
    gl.renderer.loadAtlas(dir.string());
    dialog.setLocalPosition({parked.x, parked.y, 0});
    Image first = frame(gl.renderer);
    EXPECT_EQ(gl.renderer.atlasTextureBytes(), kPage0Bytes) << parked.x << ", " << parked.y;
    EXPECT_TRUE(near(first, {-1, 0}, 0xff0000));
    // Half of it reaching in is drawn, so its page is loaded for it.
    dialog.setLocalPosition({parked.x * 0.9, parked.y * 0.9, 0});
    Image reaching = frame(gl.renderer);
    EXPECT_EQ(gl.renderer.atlasTextureBytes(), kPage0Bytes + kPage1Bytes) << parked.x << ", " << parked.y;
    Vec2 edge{std::clamp(parked.x * 0.9, -halfW + 0.1, halfW - 0.1), std::clamp(parked.y * 0.9, -2.9, 2.9)};
    EXPECT_TRUE(near(reaching, edge, 0x00ff00)) << edge.x << ", " << edge.y;
  }
}
#endif

}  // namespace
}  // namespace gloop::testing
