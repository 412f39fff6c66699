#pragma once
// The page around the game: the canvas (filling the page at devicePixelRatio)
// with its WebGL 1 context, touch and mouse as one pointer, Escape and the
// phone's back gesture as Key::Escape, audio unlocked by the first gesture,
// landscape requested where the browser allows it, and the game's platform
// services (network from navigator.onLine, links through window.open).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/card_gate.h"
#include "platform/events.h"
#include "platform/host.h"
#include "platform/input.h"
#include "platform/math.h"

namespace gloop {

class Camera;
class AdsSdk;

class WebPage : public Host, public Listener {
 public:
  // Makes the WebGL context current on `canvas` ("#canvas"); throws
  // std::runtime_error when the browser gives none.
  explicit WebPage(std::string canvas);
  ~WebPage() override;
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // Sizes the canvas to its CSS box times the pixel ratio; returns its pixels.
  void fitCanvas(int& w, int& h);
  // Hands the pointer and key events since the last call to the game.
  void drain(Input& input, const Camera& camera, AdsSdk* ads);
  // Called the moment the game can no longer be seen (true: the page is hidden,
  // or the turn-your-phone picture covers it) and when it can again (false): a
  // hidden tab gets no more animation frames to act in.
  std::function<void(bool hidden)> onHidden;
  // Hidden or covered: the game is not stepped, so no timeline runs on.
  bool paused() const { return hidden_ || covered_; }

  bool networkReachable() const override;
  void onScene(std::string_view name) override;
  bool openLink(std::string_view url) override;
  void onOrientation(std::string_view orientation) override;
  void onCursorVisible(bool visible) override;
  void onLog(std::string_view line) override;
  void onError(std::string_view text) override;
  void onQuit() override;

  // Called from the page's scripts and html5.h callbacks.
  // Hover: the mouse moved with its button up; Cancel: touchcancel.
  enum class Kind { Down, Move, Up, Hover, Cancel, KeyDown, KeyUp, Back, FocusLost };
  struct Event {
    Kind kind;
    int finger;
    double x, y;  // CSS pixels in the canvas
  };
  void push(Event e) { queue_.push_back(e); }
  void gesture();  // a user gesture: unlock audio, ask for fullscreen landscape on touch
  void touchGesture() { touchSeen_ = true; }
  void visibility(bool hidden) { pause(hidden_, hidden); }
  // The page's turn-your-phone picture covers the game (true) or is gone.
  void cover(bool covered) { pause(covered_, covered); }
  static WebPage* current() { return current_; }
  // Debug log lines reach the page's console only when asked for (?debug).
  void setDebugLog(bool on) { logLines = on; }

  // Tells the page's script (window.gloopEvent) what happened: "firstFrame", "fail", ...
  static void tell(const char* what, const std::string& text);
  // Hands a screenshot to the page as PNG bytes (window.gloopShots[name]).
  static void publishShot(const std::string& name, const std::vector<std::uint8_t>& png);
  // The first scenes' sounds (the music), which the page fetches after its first
  // frame, are in, or given up on (window.gloop.first).
  static bool firstSoundsArrived();
  // The files the page fetches after its menu is up (the later scenes' sounds)
  // are in, or what could not be had is given up on (window.gloop.later).
  static bool laterArrived();
  // Seconds since the page started, from the browser's clock.
  static double now();
  // Calls `frame` once per animation frame for as long as the page lives.
  static void runForever(void (*frame)(void*), void* arg);

 private:
  void pointer(Kind kind, int finger, Vec2 world, Input& input, AdsSdk* ads);
  void pause(bool& why, bool on) {
    bool was = paused();
    why = on;
    if (was != paused() && onHidden) onHidden(paused());
  }

  static WebPage* current_;
  std::string canvas_;
  int context_ = 0;
  std::vector<Event> queue_;
  CardGate gate_;
  bool historyPushed_ = false;
  bool hidden_ = false, covered_ = false;
  bool touchSeen_ = false, askedFullscreen_ = false, lockedOrientation_ = false;
  double cssW_ = 1, cssH_ = 1, ratio_ = 1;
};

}  // namespace gloop
