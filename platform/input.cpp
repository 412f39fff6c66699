#include "platform/input.h"

namespace gloop {

void Input::pointerDown(int finger, Vec2 world) {
  if (finger_ >= 0) {
    if (finger != finger_) return;  // one finger at a time
    // The same finger down again: its lift never came (a mouse let go outside
    // the window), so that press ends here before the new one.
    end(pointer_, true);
  }
  // A frame holds only so many presses; one too many is ignored whole (its lift too).
  if (edges_.count + 2 > kMaxEdges) return;
  finger_ = finger;
  pointer_ = world;
  edges_.list[edges_.count++] = {true, false, world};
}

void Input::pointerMove(int finger, Vec2 world) {
  if (finger_ >= 0 && finger != finger_) return;
  pointer_ = world;
}

void Input::pointerUp(int finger, Vec2 world) {
  if (finger_ < 0 || finger != finger_) return;
  pointer_ = world;
  end(world, false);
}

void Input::cancel() {
  if (finger_ >= 0) end(pointer_, true);
}

void Input::lostFocus() {
  cancel();
  forgetKeys();
}

void Input::end(Vec2 world, bool cancelled) {
  finger_ = -1;
  // There is always room: a press is taken only with room for its release.
  if (edges_.count < kMaxEdges) edges_.list[edges_.count++] = {false, cancelled, world};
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

void Input::forgetKeys() {
  held_.clear();
  pressedNow_.clear();
  backLeft_ = 0;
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
  edges_.count = 0;
  return e;
}

}  // namespace gloop
