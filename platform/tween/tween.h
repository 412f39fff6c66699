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
  Completion() = default;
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
  GameObject* target() const { return target_; }
  void dropTarget() { target_ = nullptr; }
  std::string_view name() const { return name_; }  // empty for a typed one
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

enum class Loop : uint8_t { None, Loop, PingPong };
enum class Space : uint8_t { World, Local };  // local: in the parent's space (move and rotate)

// One tween's arguments. The target is per axis (an axis left out keeps its value);
// for punch and rotate-by they are the amounts.
struct TweenArgs {
  std::optional<double> x = std::nullopt, y = std::nullopt, z = std::nullopt;
  double time = 1;
  double speed = 0;  // > 0: the duration is the distance over the speed (not for punch)
  double delay = 0;
  Ease ease = Ease::OutExpo;
  Loop loop = Loop::None;
  Space space = Space::World;
  Completion then = {};

  friend bool operator==(const TweenArgs&, const TweenArgs&) = default;
};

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

enum class TweenOp : uint8_t { MoveTo, RotateTo, ScaleTo, PunchPosition, RotateBy };
const char* opName(TweenOp op);

// What the tween system needs from the engine that runs it.
class TweenContext {
 public:
  virtual double time() const = 0;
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
  explicit TweenSystem(TweenContext& context);
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  void add(GameObject& obj, TweenOp op, const TweenArgs& args);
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

// The scripts' calls: on the tween system of the object's engine.
namespace tween {
void MoveTo(GameObject& obj, const TweenArgs& args);
void RotateTo(GameObject& obj, const TweenArgs& args);
void ScaleTo(GameObject& obj, const TweenArgs& args);
void PunchPosition(GameObject& obj, const TweenArgs& args);
// Turns by the given amounts (degrees) over the time; with Loop::Loop each round
// continues from where the last ended: an endless spin.
void RotateBy(GameObject& obj, const TweenArgs& args);
void MoveTo(GameObject& obj, const TweenRequest& request);
void RotateTo(GameObject& obj, const TweenRequest& request);
void ScaleTo(GameObject& obj, const TweenRequest& request);
void PunchPosition(GameObject& obj, const TweenRequest& request);
void RotateBy(GameObject& obj, const TweenRequest& request);
void Stop(GameObject& obj);
void Pause(GameObject& obj);
void Resume(GameObject& obj);
}  // namespace tween

}  // namespace gloop
