#include "platform/backend/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/backend/sdl/egl_upload_context.h"

namespace gloop {

namespace {
std::string sdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

// The refresh rate of a display in hertz, 0 when SDL does not know it.
int refreshRate(int display) {
  SDL_DisplayMode mode{};
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}
}  // namespace

bool SdlWindow::displayAvailable() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Without a display SDL falls back to drivers that draw nowhere; whether one of
  // those opens a window depends on the machine's EGL, not on the game.
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string_view name = driver ? driver : "";
  bool ok = name != "offscreen" && name != "dummy" && SDL_GetNumVideoDisplays() > 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return ok;
}

std::string SdlWindow::open(const WindowOptions& o) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                             o.height, flags);
  if (!window_) return sdlError("cannot open a window");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string e = sdlError("no GL ES 2 context");
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return e;
  }
  return {};
}

SdlWindow::SdlWindow(const WindowOptions& o) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Touch arrives as touch; mouse events made from it would reach the game twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A second context can be bound to no window through EGL only; SDL picks GLX
  // on X11 unless told. Where EGL fails, the window opens through GLX.
  bool egl = o.uploadContext;
  for (;;) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw std::runtime_error(sdlError("no display"));
    std::string e = open(o);
    if (e.empty()) break;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!egl) throw std::runtime_error(e);
    egl = false;
  }
  if (egl) upload_ = EglUploadContext::shareCurrent();
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  if (o.vsync) {
    paceDisplay_ = SDL_GetWindowDisplayIndex(window_);
    pacer_.emplace(refreshRate(paceDisplay_));
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);
}

SdlWindow::~SdlWindow() {
  upload_.reset();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void SdlWindow::windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
void SdlWindow::swap() {
  if (!pacer_) {
    SDL_GL_SwapWindow(window_);
    return;
  }
  // A window dragged to another display keeps to that display's rate.
  if (int display = SDL_GetWindowDisplayIndex(window_); display != paceDisplay_) {
    paceDisplay_ = display;
    pacer_.emplace(refreshRate(display));
  }
  auto now = PresentPacer::Clock::now();
  auto due = pacer_->due(now);
  if (due > now) std::this_thread::sleep_until(due);
  SDL_GL_SwapWindow(window_);
  pacer_->presented(PresentPacer::Clock::now());
}
void SdlWindow::setCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace gloop
