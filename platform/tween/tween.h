#pragma once
// The tweening facility. A request is a table of named arguments, as the game's
// scripts write them: {{"x", 3.28}, {"time", 1}, {"easetype", "easeOutElastic"},
// {"oncomplete", "add_drag"}, {"oncompletetarget", &gameObject()}}.
//
// Behaviour the game relies on:
// - defaults: time 1 s, delay 0, no loop, easeOutExpo, world space;
// - start values are taken when the delay has run out;
// - "speed" instead of "time": duration = distance / speed (punch ignores it);
// - punch position offset a * 2^(-10p) * sin(2*pi*p / 0.3), applied as per-frame
//   changes along the object's own axes, ending with no displacement;
// - rotate-to resolves each target against the current angle in [0, 360);
// - loop restarts from the start values, ping-pong runs back and forth, neither ends;
// - a new tween of the same operation on an object that runs one drops the running
//   one when any argument differs, and is dropped itself when all are equal;
// - completion calls the named method on every script of the completion target
//   (default: the tweened object) that has it; an empty name calls nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace gloop {

class GameObject;

class TweenValue {
 public:
  enum class Kind { Number, Bool, Text, Point, Object };
  TweenValue(int v) : kind_(Kind::Number), number_(v) {}
  TweenValue(double v) : kind_(Kind::Number), number_(v) {}
  TweenValue(bool v) : kind_(Kind::Bool), number_(v ? 1 : 0) {}
  TweenValue(const char* v) : kind_(Kind::Text), text_(v) {}
  TweenValue(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}
  TweenValue(Vec3 v) : kind_(Kind::Point), point_(v) {}
  TweenValue(GameObject* v) : kind_(Kind::Object), object_(v) {}

  Kind kind() const { return kind_; }
  double number() const { return number_; }
  bool boolean() const { return number_ != 0; }
  const std::string& text() const { return text_; }
  Vec3 point() const { return point_; }
  GameObject* object() const { return object_; }
  friend bool operator==(const TweenValue&, const TweenValue&) = default;

 private:
  Kind kind_;
  double number_ = 0;
  std::string text_;
  Vec3 point_{};
  GameObject* object_ = nullptr;
};

struct TweenArg {
  std::string key;
  TweenValue value;
  friend bool operator==(const TweenArg&, const TweenArg&) = default;
};
using TweenRequest = std::vector<TweenArg>;

enum class TweenOp { MoveTo, RotateTo, ScaleTo, PunchPosition, RotateBy };

// Runs every tween of the current objects. Owned by the engine; the scripts
// use the free functions below.
class TweenSystem {
 public:
  TweenSystem();
  ~TweenSystem();
  void add(GameObject& obj, TweenOp op, const TweenRequest& request);
  void stop(GameObject& obj);
  void pause(GameObject& obj);
  void resume(GameObject& obj);
  // Advances every tween by dt and runs completion callbacks.
  void step(double dt);
  // Drops the tweens of an object that is going away.
  void forget(const GameObject& obj);
  void clear();
  int count(const GameObject& obj) const;
  bool paused(const GameObject& obj) const;
  int total() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

namespace tween {
void MoveTo(GameObject& obj, const TweenRequest& request);
void RotateTo(GameObject& obj, const TweenRequest& request);
void ScaleTo(GameObject& obj, const TweenRequest& request);
void PunchPosition(GameObject& obj, const TweenRequest& request);
// Turns by the given amounts ("x", "y", "z" in degrees) over the time; with
// "looptype" "loop" each round continues from where the last ended: an endless spin.
void RotateBy(GameObject& obj, const TweenRequest& request);
void Stop(GameObject& obj);
void Pause(GameObject& obj);
void Resume(GameObject& obj);
}  // namespace tween

}  // namespace gloop
