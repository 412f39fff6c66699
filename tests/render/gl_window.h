#pragma once
// A hidden desktop window with a GL ES 2 context for the renderer's pixel
// tests. Tests skip only when there is no display to open it on (CI runs them
// under xvfb-run); any other failure to get GL is a failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#ifndef GLOOP_NO_WINDOW
#include "platform/backend/sdl/sdl_window.h"
#endif
#include "platform/render/gl_gpu.h"
#include "platform/render/renderer.h"

namespace gloop::testing {

#ifndef GLOOP_NO_WINDOW
// Whether a window test can run here. Where no session bus is running (xvfb-run)
// SDL's video start would have D-Bus launch one, forking while this program's
// sound and decoding threads run; under ASan that child can block for ever in the
// allocator. A bus address that cannot connect keeps SDL from forking.
inline bool windowTestsCanRun() {
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/gloop-tests-have-no-bus", 0);
  return SdlWindow::displayAvailable();
}
#endif

class GlWindowTest : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;  // 16:9: 30 pixels per world unit

  void SetUp() override {
#ifdef GLOOP_NO_WINDOW
    GTEST_SKIP() << "built without the desktop backend (GLOOP_WINDOWED=OFF)";
#else
    if (!windowTestsCanRun()) GTEST_SKIP() << "no display (run under xvfb-run)";
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    o.vsync = false;
    window = std::make_unique<SdlWindow>(o);
    int w = 0, h = 0;
    window->drawableSize(w, h);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    gpu = std::make_unique<GlGpu>();
    renderer = std::make_unique<Renderer>(*gpu);
    renderer->resize(kW, kH);
#endif
  }
  void TearDown() override {
    renderer.reset();
    gpu.reset();
#ifndef GLOOP_NO_WINDOW
    window.reset();
#endif
  }

#ifndef GLOOP_NO_WINDOW
  std::unique_ptr<SdlWindow> window;
#endif
  std::unique_ptr<GlGpu> gpu;
  std::unique_ptr<Renderer> renderer;
};

}  // namespace gloop::testing
