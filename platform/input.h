#pragma once
// Pointer and key state as the backends feed it. One finger drives the game:
// later fingers are ignored until it lifts, and every way a touch can end
// (a lift, a cancel, the window losing focus) ends the press.
#include <array>
#include <cstddef>
#include <set>

#include "platform/math.h"

namespace gloop {

enum class Key { Escape };  // the Android back key arrives as Escape

class Input {
 public:
  // Fed by backends, in world coordinates (the camera converts from screen).
  void pointerDown(int finger, Vec2 world);
  // The pointer moved; while held, the next step drags what it holds.
  void pointerMove(int finger, Vec2 world);
  // The finger let go at `world`; the next step releases what it held.
  void pointerUp(int finger, Vec2 world);
  // The press ends without a lift where the game saw it (a touch cancelled, a
  // card covering the game): what is held is let go where it was, and no
  // button counts it as a tap.
  void cancel();
  // The window or tab lost focus: the press ends as in cancel() and no key
  // stays held (their releases go elsewhere).
  void lostFocus();
  // The key went down (pressed this frame, held until keyUp).
  void keyDown(Key k);
  // The key came up.
  void keyUp(Key k);
  // A back gesture arrives as one event, not as a key held and let go: it counts
  // as the key pressed now and held for kBackHold seconds of game time, long
  // enough for everything a held back key does (the exit dialog's slide).
  void back(Key k);
  static constexpr double kBackHold = 0.5;
  // A new scene starts with no key held: the press that left the last scene
  // (a back gesture's hold, a key still down) does nothing more in this one.
  void forgetKeys();

  // Read by scripts.
  bool keyHeld(Key k) const { return held_.count(k) != 0; }
  // Whether the key went down since the last frame.
  bool keyPressedThisFrame(Key k) const { return pressedNow_.count(k) != 0; }
  // Where the pointer last was, in world units.
  Vec2 pointerWorld() const { return pointer_; }
  // Whether a finger (or the mouse button) is down.
  bool pointerHeld() const { return finger_ >= 0; }
  bool holds(int finger) const { return finger_ >= 0 && finger == finger_; }
  // Off: a second finger is ignored while one is down.
  bool multiTouch = true;

  // Engine side: the presses and releases since the last frame, in the order
  // they came (a lift and the next finger's press can share a frame).
  struct Edge {
    bool press = false;
    bool cancelled = false;  // a release that was no lift
    Vec2 at{};
  };
  static constexpr std::size_t kMaxEdges = 16;
  struct Edges {
    std::array<Edge, kMaxEdges> list{};
    std::size_t count = 0;
  };
  // The presses and releases since the last call, in order, then clears them.
  Edges takeEdges();
  // End of a frame of dt seconds: a back gesture's hold runs down.
  void endFrame(double dt);

 private:
  void end(Vec2 world, bool cancelled);

  int finger_ = -1;
  Vec2 pointer_{};
  Edges edges_;
  std::set<Key> held_, pressedNow_;
  double backLeft_ = 0;  // seconds the back gesture still holds Escape
};

}  // namespace gloop
