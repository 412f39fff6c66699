#include "platform/backend/sdl/sdl_events.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/ads/ads_sdk.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/render/camera.h"

namespace gloop {

namespace {
enum Kind { Down, Move, Up };
}

Vec2 SdlEvents::toWorld(const Camera& camera, double x, double y) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  window_.windowSize(ww, wh);
  window_.drawableSize(dw, dh);
  return camera.screenToWorld({x * dw / std::max(ww, 1), y * dh / std::max(wh, 1)});
}

int SdlEvents::fingerIndex(long long id, bool create) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  return fingers_[id] = nextFinger_++;
}

void SdlEvents::pointer(int kind, int finger, Vec2 world, Input& input, AdsSdk* ads) {
  gate_.pointer(kind == Down ? CardGate::Kind::Down
                : kind == Up ? CardGate::Kind::Up
                             : CardGate::Kind::Move,
                finger, world, input, ads);
}

WindowEvents SdlEvents::pump(Input& input, const Camera& camera, AdsSdk* ads) {
  WindowEvents out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // The lift and the key-up go to another window now.
          out.focusLost = true;
          input.lostFocus();
          gate_.reset();
          fingers_.clear();
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focusGained = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) out.resized = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ||
                                  e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
          if (e.type == SDL_KEYDOWN)
            input.keyDown(Key::Escape);
          else
            input.keyUp(Key::Escape);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer(e.type == SDL_MOUSEBUTTONDOWN ? Down : Up, 0, toWorld(camera, e.button.x, e.button.y), input,
                ads);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        // The button let go where the window did not hear it.
        if (input.holds(0) && !(e.motion.state & SDL_BUTTON_LMASK))
          pointer(Up, 0, toWorld(camera, e.motion.x, e.motion.y), input, ads);
        pointer(Move, 0, toWorld(camera, e.motion.x, e.motion.y), input, ads);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        window_.windowSize(ww, wh);
        Vec2 w =
            toWorld(camera, static_cast<double>(e.tfinger.x) * ww, static_cast<double>(e.tfinger.y) * wh);
        int f = fingerIndex(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
        if (f < 0) break;
        pointer(e.type == SDL_FINGERDOWN ? Down : e.type == SDL_FINGERUP ? Up : Move, f, w, input, ads);
        if (e.type == SDL_FINGERUP) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
        break;
      }
      default:
        break;
    }
  }
  return out;
}

}  // namespace gloop
