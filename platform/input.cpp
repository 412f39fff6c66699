#include "platform/input.h"

namespace gloop {

void Input::pointerDown(int finger, Vec2 world) {
  if (finger_ >= 0) {
    if (!multiTouch || finger != finger_) return;  // one finger at a time
  }
  finger_ = finger;
  pointer_ = world;
  edges_.pressed = true;
  edges_.pressAt = world;
}

void Input::pointerMove(int finger, Vec2 world) {
  if (finger_ >= 0 && finger != finger_) return;
  pointer_ = world;
}

void Input::pointerUp(int finger, Vec2 world) {
  if (finger != finger_) return;
  pointer_ = world;
  finger_ = -1;
  edges_.released = true;
  edges_.releaseAt = world;
}

void Input::keyDown(Key k) {
  if (held_.insert(k).second) pressedNow_.insert(k);
}

void Input::keyUp(Key k) {
  held_.erase(k);
  backLeft_ = 0;
}

void Input::back(Key k) {
  held_.erase(k);  // a second gesture during the first is a new press
  keyDown(k);
  backLeft_ = kBackHold;
}

void Input::endFrame(double dt) {
  pressedNow_.clear();
  if (backLeft_ > 0) {
    backLeft_ -= dt;
    if (backLeft_ <= 1e-9) {
      backLeft_ = 0;
      held_.erase(Key::Escape);
    }
  }
}

Input::Edges Input::takeEdges() {
  Edges e = edges_;
  edges_ = {};
  return e;
}

}  // namespace gloop
