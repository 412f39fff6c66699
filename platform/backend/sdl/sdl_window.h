#pragma once
// The desktop window: SDL2 with a GL ES 2 context (Mesa's llvmpipe under
// xvfb-run is enough). One window per process.
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl/present_pacer.h"
#include "platform/render/gl_gpu.h"

struct SDL_Window;

namespace gloop {

struct WindowOptions {
  std::string title = "Gloop";
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool hidden = false;  // tests draw without showing anything
  // Presents no faster than the display: vsync where the driver gives it, and
  // held to the display's rate (60 Hz when unknown) where it does not.
  bool vsync = true;
  // A second context for filling textures off the GL thread (through EGL, where
  // the driver can share a context that is bound to no window).
  bool uploadContext = false;
};

class SdlWindow {
 public:
  // Throws std::runtime_error with SDL's reason when there is no display or no
  // GL ES 2 context.
  explicit SdlWindow(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // GL pixels (may differ from window points on high-density screens).
  void drawableSize(int& w, int& h) const;
  void windowSize(int& w, int& h) const;
  // Presents the frame, first waiting as long as the display's rate asks.
  void swap();
  void setCursorVisible(bool visible);
  SDL_Window* handle() const { return window_; }
  // The second context when one was asked for and the driver gave it; else null.
  UploadContext* uploadContext() const { return upload_.get(); }

  // Whether there is a real display (X11 or Wayland) to open a window on; SDL's
  // offscreen and dummy drivers are none (tests skip without one).
  static bool displayAvailable();

 private:
  // The window and its context; SDL's reason when either fails.
  std::string open(const WindowOptions& o);
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<UploadContext> upload_;
  std::optional<PresentPacer> pacer_;  // when presents keep to the display
  int paceDisplay_ = -1;               // the display whose rate the pacer keeps
};

}  // namespace gloop
