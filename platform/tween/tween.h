#pragma once
// The tweening facility. C++ code asks with typed arguments:
//   tween::MoveTo(*cap, {.x = 8.76, .y = 1.35, .time = 1, .delay = 0.5, .ease = Ease::Linear,
//                        .then = then(*this, &clearpouring::freshnerbtn)});
// Requests that come from data are tables of named arguments (`TweenRequest`:
// {{"x", 3.28}, {"easetype", "easeOutElastic"}, {"oncomplete", "add_drag"}}), turned
// into the same typed arguments by one conversion (`fromTable`).
//
// Behaviour the game relies on:
// - defaults: time 1 s, delay 0, no loop, easeOutExpo, world space;
// - start values are taken when the delay has run out;
// - speed instead of time: duration = distance / speed (punch ignores it);
// - punch position offset a * 2^(-10p) * sin(2*pi*p / 0.3), applied as per-frame
//   changes along the object's own axes, ending with no displacement;
// - rotate-to resolves each target against the current angle in [0, 360);
// - loop restarts from the start values, ping-pong runs back and forth, neither ends;
// - a new tween of the same operation on an object that runs one drops the running
//   one when any argument differs, and is dropped itself when all are equal;
// - completion calls the method on every script of the completion target (the
//   script's own object) that has it; a request without one calls nothing.
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/tween/easing.h"

namespace gloop {

class Component;
class GameObject;
class Script;

// What a tween calls when it ends: a method of a script class, on the scripts of
// that class on one object. Made by then(script, &Class::method), so a method that
// does not exist is a compile error; or, for requests from data, by name (a view:
// the tween system keeps its own copy of the name).
class Completion {
 public:
  // Nothing to call.
  Completion() = default;
  // A method by name on `target`'s scripts (checked when it is called); `method` must outlive the request.
  static Completion named(GameObject* target, std::string_view method) {
    Completion c;
    c.target_ = target;
    c.name_ = method;
    return c;
  }
  template <class S, class T>
  requires std::derived_from<S, T> && std::derived_from<T, Script> Completion(S& script, void (T::*method)())
      : target_(&script.gameObject()), thunk_(&callAs<T>) {
    static_assert(sizeof(method) <= sizeof(method_));
    std::memcpy(method_, &method, sizeof(method));
  }

  // Something to call: a method, or a non-empty name, and an object to call it on.
  bool any() const { return target_ && (thunk_ || !name_.empty()); }
  // The object whose scripts are called; null once dropped.
  GameObject* target() const { return target_; }
  // Forgets the target (it is going away): nothing is called.
  void dropTarget() { target_ = nullptr; }
  std::string_view name() const { return name_; }  // empty for a typed one
  // The same target, calling `method` by name.
  Completion withName(std::string_view method) const {
    Completion c = *this;
    c.name_ = method;
    return c;
  }
  // Calls the method on `c` when it is a script of the method's class; false when not.
  bool callOn(Component& c) const { return thunk_ && thunk_(c, method_); }

  friend bool operator==(const Completion& a, const Completion& b) {
    return a.target_ == b.target_ && a.thunk_ == b.thunk_ && a.name_ == b.name_ &&
           std::memcmp(a.method_, b.method_, sizeof(a.method_)) == 0;
  }

 private:
  using Thunk = bool (*)(Component&, const unsigned char*);
  template <class T>
  static bool callAs(Component& c, const unsigned char* bytes) {
    auto* s = dynamic_cast<T*>(&c);
    if (!s) return false;
    void (T::*m)();
    std::memcpy(&m, bytes, sizeof(m));
    (s->*m)();
    return true;
  }

  GameObject* target_ = nullptr;
  Thunk thunk_ = nullptr;
  alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
  std::string_view name_;
};

// then(*this, &clearpouring::gluepart): call gluepart on this script's object when done.
template <class S, class T>
requires std::derived_from<S, T> && std::derived_from<T, Script> Completion then(S& script,
                                                                                 void (T::*method)()) {
  return Completion(script, method);
}

// Once; over again from the start; or there and back for ever.
enum class Loop : uint8_t { None, Loop, PingPong };
enum class Space : uint8_t { World, Local };  // local: in the parent's space (move and rotate)

// One tween's arguments. The target is per axis (an axis left out keeps its value);
// for punch and rotate-by they are the amounts.
struct TweenArgs {
  // The target (or amount) on each axis; an axis left out keeps its value.
  std::optional<double> x = std::nullopt, y = std::nullopt, z = std::nullopt;
  // Seconds from start to end (after the delay).
  double time = 1;
  double speed = 0;  // > 0: the duration is the distance over the speed (not for punch)
  // Seconds before it starts.
  double delay = 0;
  // How it moves between start and end (easing.h).
  Ease ease = Ease::OutExpo;
  // Whether it repeats.
  Loop loop = Loop::None;
  // Whether x, y, z are in the world or in the parent's space.
  Space space = Space::World;
  // What is called when it ends.
  Completion then = {};

  friend bool operator==(const TweenArgs&, const TweenArgs&) = default;
};

// One value of a tween request made from data: a number, a flag, a text, a point or an object.
class TweenValue {
 public:
  // Which of them it holds.
  enum class Kind { Number, Bool, Text, Point, Object };
  TweenValue(int v) : kind_(Kind::Number), number_(v) {}
  TweenValue(double v) : kind_(Kind::Number), number_(v) {}
  TweenValue(bool v) : kind_(Kind::Bool), number_(v ? 1 : 0) {}
  TweenValue(const char* v) : kind_(Kind::Text), text_(v) {}
  TweenValue(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}
  TweenValue(Vec3 v) : kind_(Kind::Point), point_(v) {}
  TweenValue(GameObject* v) : kind_(Kind::Object), object_(v) {}

  // Which kind it holds; the getters of the others give their defaults.
  Kind kind() const { return kind_; }
  // The number (a flag as 1 or 0).
  double number() const { return number_; }
  // The flag (a number: whether it is not 0).
  bool boolean() const { return number_ != 0; }
  // The text.
  const std::string& text() const { return text_; }
  // The point.
  Vec3 point() const { return point_; }
  // The object.
  GameObject* object() const { return object_; }
  friend bool operator==(const TweenValue&, const TweenValue&) = default;

 private:
  Kind kind_;
  double number_ = 0;
  std::string text_;
  Vec3 point_{};
  GameObject* object_ = nullptr;
};

// One named argument of a request made from data ("time", "x", "oncomplete", ...).
struct TweenArg {
  std::string key;
  TweenValue value;
  friend bool operator==(const TweenArg&, const TweenArg&) = default;
};
// A tween's named arguments, read by fromTable().
using TweenRequest = std::vector<TweenArg>;

// What a tween does to its object.
enum class TweenOp : uint8_t { MoveTo, RotateTo, ScaleTo, PunchPosition, RotateBy };
// The op's name as logs and requests spell it.
const char* opName(TweenOp op);

// What the tween system needs from the engine that runs it.
class TweenContext {
 public:
  // The engine's time in seconds.
  virtual double time() const = 0;
  // A debug line about a tween.
  virtual void log(std::string_view line) = 0;
  // Runs a completion on its target's scripts.
  virtual void call(const Completion& then) = 0;

 protected:
  ~TweenContext() = default;
};

// The one reading of a named-argument table. Keys are matched ignoring case, in
// sorted order; `complain` hears what is wrong with it (the rest still runs).
// Without "oncompletetarget" a named completion goes to `obj`; its name is a view
// into `request`.
TweenArgs fromTable(GameObject& obj, TweenOp op, const TweenRequest& request,
                    void (*complain)(void* user, std::string_view what), void* user);

// Runs every tween of the current objects. Owned by the engine; the scripts
// use the free functions below.
class TweenSystem {
 public:
  // Runs on `context`, which must outlive it.
  explicit TweenSystem(TweenContext& context);
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // Starts a tween on `obj` (after its delay); nothing on a destroyed object.
  void add(GameObject& obj, TweenOp op, const TweenArgs& args);
  // The same from named arguments (fromTable()); what is wrong with them is logged.
  void add(GameObject& obj, TweenOp op, const TweenRequest& request);
  // Ends every tween on `obj` where it is, without calling their completions.
  void stop(GameObject& obj);
  // Holds every tween on `obj` where it is.
  void pause(GameObject& obj);
  // Lets the paused tweens on `obj` go on.
  void resume(GameObject& obj);
  // Advances every tween by dt and runs completion callbacks.
  void step(double dt);
  // Drops the tweens of an object that is going away.
  void forget(const GameObject& obj);
  // Drops every tween, calling nothing.
  void clear();
  // How many tweens run (or wait) on `obj`.
  int count(const GameObject& obj) const;
  // Whether `obj` has tweens and every one of them is paused.
  bool paused(const GameObject& obj) const;
  // How many tweens run (or wait) in all.
  int total() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The scripts' calls: on the tween system of the object's engine.
namespace tween {
// Moves to the position given (world, or the parent's space).
void MoveTo(GameObject& obj, const TweenArgs& args);
// Turns to the angles given, in degrees.
void RotateTo(GameObject& obj, const TweenArgs& args);
// Scales to the scale given.
void ScaleTo(GameObject& obj, const TweenArgs& args);
// Shakes by the amounts given and settles back where it was.
void PunchPosition(GameObject& obj, const TweenArgs& args);
// Turns by the given amounts (degrees) over the time; with Loop::Loop each round
// continues from where the last ended: an endless spin.
void RotateBy(GameObject& obj, const TweenArgs& args);
// The same four, and RotateBy, from named arguments (fromTable()).
void MoveTo(GameObject& obj, const TweenRequest& request);
void RotateTo(GameObject& obj, const TweenRequest& request);
void ScaleTo(GameObject& obj, const TweenRequest& request);
void PunchPosition(GameObject& obj, const TweenRequest& request);
void RotateBy(GameObject& obj, const TweenRequest& request);
// TweenSystem::stop on the object's engine.
void Stop(GameObject& obj);
// TweenSystem::pause on the object's engine.
void Pause(GameObject& obj);
// TweenSystem::resume on the object's engine.
void Resume(GameObject& obj);
}  // namespace tween

}  // namespace gloop
