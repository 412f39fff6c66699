#include "platform/backend/web/web_page.h"

#include <emscripten.h>

// EM_ASM blocks name their arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#include <emscripten/html5.h>

#include <cmath>
#include <iostream>
#include <stdexcept>

#include "platform/ads/ads_sdk.h"
#include "platform/backend/shared/link_policy.h"
#include "platform/render/camera.h"

namespace gloop {

WebPage* WebPage::current_ = nullptr;

namespace {

using Kind = WebPage::Kind;

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
  WebPage* page = WebPage::current();
  if (!page || e->button != 0) return EM_FALSE;
  Kind k = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::Down
           : type == EMSCRIPTEN_EVENT_MOUSEUP ? Kind::Up
                                              : Kind::Move;
  // A move with the button up: its release went where the page did not hear it.
  if (k == Kind::Move && !(e->buttons & 1)) k = Kind::Hover;
  page->push({k, 0, static_cast<double>(e->targetX), static_cast<double>(e->targetY)});
  if (k == Kind::Down || k == Kind::Up) page->gesture();
  return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
  WebPage* page = WebPage::current();
  if (!page) return EM_FALSE;
  Kind k = type == EMSCRIPTEN_EVENT_TOUCHSTART    ? Kind::Down
           : type == EMSCRIPTEN_EVENT_TOUCHMOVE   ? Kind::Move
           : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? Kind::Cancel
                                                  : Kind::Up;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    page->push({k, static_cast<int>(t.identifier % 1000000) + 1, static_cast<double>(t.targetX),
                static_cast<double>(t.targetY)});
  }
  page->touchGesture();
  // Only a touch's end counts as a gesture that may unlock audio and go fullscreen.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) page->gesture();
  return EM_TRUE;  // no mouse events made up from the touch, no scrolling or zooming
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  WebPage* page = WebPage::current();
  if (!page) return EM_FALSE;
  std::string_view key = e->key;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) page->gesture();
  if (key != "Escape" && key != "GoBack" && key != "BrowserBack") return EM_FALSE;
  if (e->repeat) return EM_TRUE;
  page->push({type == EMSCRIPTEN_EVENT_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, 0, 0, 0});
  return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (WebPage* page = WebPage::current()) {
    if (e->hidden) page->push({Kind::FocusLost, 0, 0, 0});
    page->visibility(e->hidden != 0);
  }
  return EM_FALSE;
}

// The tab or window lost focus: lifts and key-ups go elsewhere now.
EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
  if (WebPage* page = WebPage::current()) page->push({Kind::FocusLost, 0, 0, 0});
  return EM_FALSE;
}

}  // namespace

}  // namespace gloop

// The back gesture: the page keeps one history entry pushed and turns its
// popstate into the back key, pressed and held for a moment (a popstate has no
// key-up of its own to wait for).
extern "C" EMSCRIPTEN_KEEPALIVE void gloop_back() {
  if (gloop::WebPage* page = gloop::WebPage::current()) page->push({gloop::WebPage::Kind::Back, 0, 0, 0});
}

// The page's turn-your-phone picture is up (1) or gone (0). The page may say so
// before the game has started: the game then starts covered.
namespace {
bool coveredAtStart = false;
}
extern "C" EMSCRIPTEN_KEEPALIVE void gloop_cover(int covered) {
  if (gloop::WebPage* page = gloop::WebPage::current())
    page->cover(covered != 0);
  else
    coveredAtStart = covered != 0;
}

namespace gloop {

WebPage::WebPage(std::string canvas) : canvas_(std::move(canvas)) {
  logLines = false;  // until ?debug asks for them
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_TRUE;
  attrs.premultipliedAlpha = EM_TRUE;
  attrs.majorVersion = 1;
  attrs.minorVersion = 0;
  context_ = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
  if (context_ <= 0) throw std::runtime_error("this browser gives no WebGL context for " + canvas_);
  emscripten_webgl_make_context_current(context_);
  current_ = this;
  covered_ = coveredAtStart;

  const char* c = canvas_.c_str();
  emscripten_set_mousedown_callback(c, this, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(c, this, EM_TRUE, onMouse);
  // A release outside the canvas still ends the drag.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
  emscripten_set_touchstart_callback(c, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(c, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(c, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(c, this, EM_TRUE, onTouch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onBlur);
  EM_ASM({
    window.addEventListener(
        "popstate", function() {
          // The exit dialog's yes is on its way out.
          if (window["gloop"] && window["gloop"]["leaving"]) return;
          Module["_gloop_back"]();
          history.pushState({"gloop" : 1}, "");
        });
  });
}

WebPage::~WebPage() {
  if (current_ == this) current_ = nullptr;
  emscripten_webgl_destroy_context(context_);
}

void WebPage::fitCanvas(int& w, int& h) {
  emscripten_get_element_css_size(canvas_.c_str(), &cssW_, &cssH_);
  ratio_ = emscripten_get_device_pixel_ratio();
  int want[2] = {std::max(1, static_cast<int>(std::lround(cssW_ * ratio_))),
                 std::max(1, static_cast<int>(std::lround(cssH_ * ratio_)))};
  emscripten_get_canvas_element_size(canvas_.c_str(), &w, &h);
  if (w != want[0] || h != want[1]) {
    emscripten_set_canvas_element_size(canvas_.c_str(), want[0], want[1]);
    w = want[0];
    h = want[1];
  }
}

void WebPage::pointer(Kind kind, int finger, Vec2 world, Input& input, AdsSdk* ads) {
  if (kind == Kind::Cancel) {
    // A touch the browser took back: a cancel for the game's press, an end for the card's tap.
    if (input.holds(finger))
      input.cancel();
    else
      gate_.pointer(CardGate::Kind::Up, finger, world, input, ads);
    return;
  }
  if (kind == Kind::Hover) {
    if (input.holds(finger)) gate_.pointer(CardGate::Kind::Up, finger, world, input, ads);
    return;
  }
  gate_.pointer(kind == Kind::Down ? CardGate::Kind::Down
                : kind == Kind::Up ? CardGate::Kind::Up
                                   : CardGate::Kind::Move,
                finger, world, input, ads);
}

void WebPage::drain(Input& input, const Camera& camera, AdsSdk* ads) {
  int pw = 1, ph = 1;
  emscripten_get_canvas_element_size(canvas_.c_str(), &pw, &ph);
  double sx = pw / std::max(cssW_, 1.0), sy = ph / std::max(cssH_, 1.0);
  for (const Event& e : queue_) {
    if (e.kind == Kind::KeyDown)
      input.keyDown(Key::Escape);
    else if (e.kind == Kind::KeyUp)
      input.keyUp(Key::Escape);
    else if (e.kind == Kind::Back)
      input.back(Key::Escape);
    else if (e.kind == Kind::FocusLost) {
      input.lostFocus();
      gate_.reset();
    } else
      pointer(e.kind, e.finger, camera.screenToWorld({e.x * sx, e.y * sy}), input, ads);
  }
  queue_.clear();
}

void WebPage::gesture() {
  if (!historyPushed_) {
    // Pushed after a gesture: browsers skip entries a page adds without one.
    historyPushed_ = true;
    EM_ASM({
      if (window.history && history.pushState) history.pushState({"gloop" : 1}, "");
    });
  }
  // Browsers keep audio suspended until a gesture; Emscripten's OpenAL holds the context.
  // (EM_ASM passes its JavaScript as C++ tokens: == and != only, never three.)
  EM_ASM({
    if (typeof AL != "undefined" && AL.currentCtx && AL.currentCtx.audioCtx &&
        AL.currentCtx.audioCtx.state != "running")
      AL.currentCtx.audioCtx.resume();
  });
  if (touchSeen_ && !askedFullscreen_) {
    askedFullscreen_ = true;
    // A phone or tablet: play full screen, turned to landscape where the browser allows it.
    EM_ASM({
      var el = document.documentElement;
      if (document.fullscreenElement || !el.requestFullscreen) return;
      el.requestFullscreen({"navigationUI" : "hide"})
          .then(function() {
            if (screen.orientation && screen.orientation.lock)
              return screen.orientation.lock("landscape").catch(function(){});
          })
          .catch(function(){});
    });
  }
}

bool WebPage::networkReachable() const {
  // The Android app has no network permission: the game there is offline.
  return EM_ASM_INT({ return navigator.onLine && !(window["gloop"] && window["gloop"]["app"]) ? 1 : 0; }) !=
         0;
}

void WebPage::onScene(std::string_view name) {
  std::string n(name);
  EM_ASM(
      {
        if (window["gloopEvent"]) window["gloopEvent"]("scene", UTF8ToString($0));
      },
      n.c_str());
}

bool WebPage::openLink(std::string_view url) {
  auto link = linkToOpen(url);
  if (!link) {
    std::cerr << "gloop: link refused: " << url << "\n";
    return false;
  }
  // The store's web page, in a new tab: a phone with the store's app hands it
  // over, and any other browser shows the page. A blocked pop-up gives no window.
  bool opened = EM_ASM_INT(
                    {
                      var w = window.open(UTF8ToString($0), "_blank");
                      if (!w) return 0;
                      try {
                        w.opener = null;
                      } catch (e) {
                      }
                      return 1;
                    },
                    link->c_str()) != 0;
  if (!opened) std::cerr << "gloop: the browser opened no window for " << *link << "\n";
  return opened;
}

void WebPage::onOrientation(std::string_view) {
  // The game asks every frame; the browser allows a lock only in fullscreen.
  if (lockedOrientation_) return;
  lockedOrientation_ = EM_ASM_INT({
                         if (!document.fullscreenElement || !screen.orientation || !screen.orientation.lock)
                           return 0;
                         screen.orientation.lock("landscape").catch(function(){});
                         return 1;
                       }) != 0;
}

void WebPage::onCursorVisible(bool visible) {
  EM_ASM(
      {
        var c = document.querySelector(UTF8ToString($0));
        if (c) c.style.cursor = $1 ? "" : "none";
      },
      canvas_.c_str(), visible ? 1 : 0);
}

void WebPage::onLog(std::string_view line) {
  // The store's lines (a damaged or failed save) are shown without ?debug too.
  if (logLines || line.starts_with("progress: ")) std::cout << "[log] " << line << std::endl;
}
void WebPage::onError(std::string_view text) { std::cerr << "gloop: error: " << text << std::endl; }

void WebPage::onQuit() {
  // Leave the page for what came before it (an installed app closes), or say goodbye.
  EM_ASM({
    if (window["gloopQuit"]) window["gloopQuit"]();
  });
}

void WebPage::tell(const char* what, const std::string& text) {
  EM_ASM(
      {
        if (window["gloopEvent"]) window["gloopEvent"](UTF8ToString($0), UTF8ToString($1));
      },
      what, text.c_str());
}

void WebPage::publishShot(const std::string& name, const std::vector<std::uint8_t>& png) {
  EM_ASM(
      { (window["gloopShots"] = window["gloopShots"] || {})[UTF8ToString($0)] = HEAPU8.slice($1, $1 + $2); },
      name.c_str(), png.data(), png.size());
}

bool WebPage::firstSoundsArrived() {
  return EM_ASM_INT({
           var first = window["gloop"] && window["gloop"]["first"];
           return !first || first["state"] == "ready" || first["state"] == "missing" ? 1 : 0;
         }) != 0;
}

bool WebPage::laterArrived() {
  return EM_ASM_INT({
           var later = window["gloop"] && window["gloop"]["later"];
           return !later || later["state"] == "ready" || later["state"] == "missing" ? 1 : 0;
         }) != 0;
}

double WebPage::now() { return emscripten_get_now() / 1000.0; }

void WebPage::runForever(void (*frame)(void*), void* arg) {
  emscripten_set_main_loop_arg(frame, arg, 0, false);
}

}  // namespace gloop
