#pragma once
// Pointer and key state as the backends feed it. One pointer reaches the game
// while multi-touch is off: a second finger is ignored while one is down.
#include <set>

#include "platform/math.h"

namespace gloop {

enum class Key { Escape };  // the Android back key arrives as Escape

class Input {
 public:
  // Fed by backends, in world coordinates (the camera converts from screen).
  void pointerDown(int finger, Vec2 world);
  void pointerMove(int finger, Vec2 world);
  void pointerUp(int finger, Vec2 world);
  void keyDown(Key k);
  void keyUp(Key k);
  // A back gesture arrives as one event, not as a key held and let go: it counts
  // as the key pressed now and held for kBackHold seconds of game time, long
  // enough for everything a held back key does (the exit dialog's slide).
  void back(Key k);
  static constexpr double kBackHold = 0.5;

  // Read by scripts.
  bool keyHeld(Key k) const { return held_.count(k) != 0; }
  bool keyPressedThisFrame(Key k) const { return pressedNow_.count(k) != 0; }
  Vec2 pointerWorld() const { return pointer_; }
  bool pointerHeld() const { return finger_ >= 0; }
  bool multiTouch = true;

  // Engine side: what happened to the pointer since the last frame.
  struct Edges {
    bool pressed = false, released = false;
    Vec2 pressAt{}, releaseAt{};
  };
  Edges takeEdges();
  // End of a frame of dt seconds: a back gesture's hold runs down.
  void endFrame(double dt);

 private:
  int finger_ = -1;
  Vec2 pointer_{};
  Edges edges_;
  std::set<Key> held_, pressedNow_;
  double backLeft_ = 0;  // seconds the back gesture still holds Escape
};

}  // namespace gloop
