#include "platform/tween/tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/script.h"
#include "platform/tween/easing.h"

// How time runs for a tween:
// - A tween requested during a frame, before the tweens' turn in that frame, does not
//   advance in that frame: the frame's time had already passed when it was asked for.
//   So a tween of 1 s asked for at engine time T ends in the frame at T + 1, the same
//   frame in which a delayed call of 1 s asked for at T runs. A tween requested between
//   frames, or from a completion callback, advances by the whole dt of the next step.
// - While in its delay a tween only counts the delay down. In the step where the delay
//   runs out it takes its start values (and its duration, with "speed") and is advanced
//   by what is left of that step's dt beyond the delay.
// - A leg that ends exactly on a frame shows its end value in that frame; a loop or a
//   ping-pong turns round in the next one.
// - Every tween applies the change of its own value since the previous frame (axis by
//   axis, and only for the axes it drives), so motions on one object add up: a punch on
//   top of a move shakes the object along the moving path. When nothing else touched an
//   axis the tween's value is written exactly, so a plain move ends exactly on target.
// - Two tweens of one operation on one object clash when the second starts (its delay
//   over), not when it is asked for; see settleConflict.
// - Completion callbacks run after every tween has been updated; they may start, stop
//   or pause tweens of any object.

namespace gloop {
namespace {

constexpr double kEps = 1e-9;  // fixed steps add up with rounding; an end is never missed by that

enum class Loop : uint8_t { None, Loop, PingPong };

struct Tween {
  // Touched every frame.
  GameObject* obj = nullptr;
  ease::EaseFn ease = ease::easeOutExpo;
  double time = 1;
  double delay = 0;
  double elapsed = 0;  // within the current leg
  Vec3 from{}, to{};   // resolved when the tween starts (punch: unused)
  Vec3 last{};         // the value this tween wrote last (punch: the offset applied so far)
  Vec3 target{};       // as requested: targets, or amounts for punch and rotate-by
  TweenOp op = TweenOp::MoveTo;
  Loop loop = Loop::None;
  uint8_t axes = 0;  // bit 0 x, bit 1 y, bit 2 z
  bool isLocal = false;
  bool started = false;
  bool paused = false;
  bool dead = false;
  bool fresh = true;
  bool reverse = false;
  // Touched at the start and the end.
  double speed = 0;  // > 0: the duration comes from the distance
  double requestTime = 0;
  GameObject* completeTarget = nullptr;
  std::string oncomplete;
  TweenRequest request;  // keys in lower case, sorted: for the same-arguments rule
};

struct Completion {
  GameObject* target;
  std::string method;
};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool lessValue(const TweenValue& a, const TweenValue& b) {
  if (a.kind() != b.kind()) return a.kind() < b.kind();
  switch (a.kind()) {
    case TweenValue::Kind::Number:
    case TweenValue::Kind::Bool:
      return a.number() < b.number();
    case TweenValue::Kind::Text:
      return a.text() < b.text();
    case TweenValue::Kind::Point: {
      Vec3 p = a.point(), q = b.point();
      if (p.x != q.x) return p.x < q.x;
      if (p.y != q.y) return p.y < q.y;
      return p.z < q.z;
    }
    case TweenValue::Kind::Object:
      return std::less<GameObject*>()(a.object(), b.object());
  }
  return false;
}

// The same table whatever the order of its entries and the spelling of its keys.
TweenRequest canonical(const TweenRequest& request) {
  TweenRequest out;
  out.reserve(request.size());
  for (const TweenArg& a : request) out.push_back({lower(a.key), a.value});
  std::sort(out.begin(), out.end(), [](const TweenArg& a, const TweenArg& b) {
    if (a.key != b.key) return a.key < b.key;
    return lessValue(a.value, b.value);
  });
  return out;
}

double& axis(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

const char* opName(TweenOp op) {
  switch (op) {
    case TweenOp::MoveTo:
      return "MoveTo";
    case TweenOp::RotateTo:
      return "RotateTo";
    case TweenOp::ScaleTo:
      return "ScaleTo";
    case TweenOp::PunchPosition:
      return "PunchPosition";
    case TweenOp::RotateBy:
      return "RotateBy";
  }
  return "?";
}

// The key that gives a whole target (or amount) at once.
std::string_view wholeKey(TweenOp op) {
  switch (op) {
    case TweenOp::MoveTo:
      return "position";
    case TweenOp::RotateTo:
      return "rotation";
    case TweenOp::ScaleTo:
      return "scale";
    case TweenOp::PunchPosition:
    case TweenOp::RotateBy:
      return "amount";
  }
  return "";
}

Vec3 read(const Tween& t) {
  const GameObject& o = *t.obj;
  switch (t.op) {
    case TweenOp::MoveTo:
      return t.isLocal ? o.localPosition() : o.position();
    case TweenOp::RotateTo:
    case TweenOp::RotateBy:
      return t.isLocal ? o.localEuler() : o.euler();
    case TweenOp::ScaleTo:
      return o.localScale();
    case TweenOp::PunchPosition:
      break;
  }
  return {};
}

void write(const Tween& t, Vec3 v) {
  GameObject& o = *t.obj;
  switch (t.op) {
    case TweenOp::MoveTo:
      t.isLocal ? o.setLocalPosition(v) : o.setPosition(v);
      break;
    case TweenOp::RotateTo:
    case TweenOp::RotateBy:
      t.isLocal ? o.setLocalEuler(v) : o.setEuler(v);
      break;
    case TweenOp::ScaleTo:
      o.setLocalScale(v);
      break;
    case TweenOp::PunchPosition:
      break;
  }
}

// Takes the start values; `to` per axis: driven axes get their target, the others keep theirs.
void begin(Tween& t) {
  t.started = true;
  t.elapsed = 0;
  if (t.op == TweenOp::PunchPosition) {
    t.last = {};
    return;
  }
  Vec3 cur = read(t);
  t.from = t.to = t.last = cur;
  for (int i = 0; i < 3; ++i) {
    if (!(t.axes & (1 << i))) continue;
    double target = axis(t.target, i);
    switch (t.op) {
      case TweenOp::RotateTo: {
        // The shorter way round from the current angle, resolved once.
        double c = wrapDegrees(axis(cur, i));
        if (target - c < -180)
          target += 360;
        else if (target - c > 180)
          target -= 360;
        axis(t.from, i) = c;
        axis(t.to, i) = target;
        break;
      }
      case TweenOp::RotateBy:
        axis(t.to, i) = axis(cur, i) + target;
        break;
      default:
        axis(t.to, i) = target;
        break;
    }
  }
  if (t.speed > 0) t.time = (t.to - t.from).length() / t.speed;
}

double blend(double cur, double last, double v) { return cur == last ? v : cur + (v - last); }

// Moves the object to this tween's value at linear progress p (0..1), adding the
// change since the last frame to whatever else moved it.
void apply(Tween& t, double p) {
  if (t.op == TweenOp::PunchPosition) {
    double k = ease::punch(p);
    Vec3 off = t.target * k;
    Vec3 d = off - t.last;
    if (!(d == Vec3{})) t.obj->translateSelf(d);
    t.last = off;
    return;
  }
  Vec3 v;
  if (p >= 1)
    v = t.to;
  else if (p <= 0)
    v = t.from;
  else
    v = t.from + (t.to - t.from) * t.ease(p);
  Vec3 cur = read(t);
  Vec3 out{blend(cur.x, t.last.x, v.x), blend(cur.y, t.last.y, v.y), blend(cur.z, t.last.z, v.z)};
  if (!(out == cur)) write(t, out);
  t.last = v;
}

}  // namespace

struct TweenSystem::Impl {
  std::vector<Tween> tweens;
  std::vector<Completion> done;
  // How many entries of `tweens` name an object (as tweened object or completion
  // target), so that asking about an object without tweens costs nothing.
  std::unordered_map<const GameObject*, int> refs;
  bool anyDead = false;
  bool inStep = false;

  bool mentions(const GameObject& o) const { return refs.find(&o) != refs.end(); }

  void ref(const GameObject* o, int by) {
    if (!o) return;
    auto it = refs.find(o);
    if (it == refs.end()) {
      if (by > 0) refs.emplace(o, by);
      return;
    }
    it->second += by;
    if (it->second <= 0) refs.erase(it);
  }

  void kill(Tween& t) {
    t.dead = true;
    anyDead = true;
  }

  void finish(Tween& t) {
    apply(t, 1);
    kill(t);
    if (!t.oncomplete.empty() && t.completeTarget)
      done.push_back({t.completeTarget, std::move(t.oncomplete)});
  }

  void advance(Tween& t) {
    if (t.time <= kEps) {
      // Nothing to run through: the end at once; a looping one just stays there.
      if (t.loop == Loop::None)
        finish(t);
      else
        apply(t, 1);
      return;
    }
    if (t.loop == Loop::None) {
      if (t.elapsed >= t.time - kEps)
        finish(t);
      else
        apply(t, t.elapsed / t.time);
      return;
    }
    if (t.elapsed > t.time + kEps) {
      double legs = std::floor((t.elapsed - kEps) / t.time);
      t.elapsed -= legs * t.time;
      if (t.loop == Loop::PingPong) {
        if (std::fmod(legs, 2.0) != 0) t.reverse = !t.reverse;
      } else if (t.op == TweenOp::RotateBy) {
        // Each round goes on from where the last one ended.
        Vec3 turn = (t.to - t.from) * legs;
        t.from = t.from + turn;
        t.to = t.to + turn;
      }
    }
    double p = t.elapsed >= t.time - kEps ? 1 : std::max(0.0, t.elapsed / t.time);
    apply(t, t.reverse ? 1 - p : p);
  }

  // One tween per operation and object, judged when a tween starts (its delay over)
  // against the ones already running: an identical request leaves the running one be,
  // a different one replaces it. Tweens still waiting in their delay do not clash, so
  // "tilt, then tilt back after a while" can be asked for in one go.
  bool settleConflict(Tween& t) {
    for (Tween& other : tweens) {
      if (&other == &t || other.dead || !other.started || other.obj != t.obj || other.op != t.op) continue;
      if (other.request == t.request) {
        kill(t);
        return false;
      }
      kill(other);
    }
    return true;
  }

  void runCompletions() {
    // Callbacks may start or stop tweens but add no completions; the entry is moved out
    // in case one clears everything.
    for (size_t i = 0; i < done.size(); ++i) {
      GameObject* target = done[i].target;
      if (!target) continue;
      std::string method = std::move(done[i].method);
      for (size_t c = 0; c < target->components().size(); ++c) {
        if (target->destroyed()) break;
        auto* s = dynamic_cast<Script*>(target->components()[c].get());
        if (s && !s->removed() && s->hasMethod(method)) s->call(method);
      }
    }
    done.clear();
  }

  void compact() {
    if (!anyDead) return;
    anyDead = false;
    for (const Tween& t : tweens) {
      if (!t.dead) continue;
      ref(t.obj, -1);
      if (t.completeTarget != t.obj) ref(t.completeTarget, -1);
    }
    std::erase_if(tweens, [](const Tween& t) { return t.dead; });
  }
};

TweenSystem::TweenSystem() : impl_(std::make_unique<Impl>()) {}
TweenSystem::~TweenSystem() = default;

void TweenSystem::add(GameObject& obj, TweenOp op, const TweenRequest& request) {
  if (obj.destroyed()) return;
  Impl& m = *impl_;
  Engine& engine = obj.engine();
  auto complain = [&](const std::string& what) {
    engine.log("tween " + std::string(opName(op)) + " on " + obj.name() + ": " + what);
  };

  Tween t;
  t.obj = &obj;
  t.op = op;
  t.completeTarget = &obj;
  t.requestTime = engine.time();
  t.request = canonical(request);

  std::string_view whole = wholeKey(op);
  std::optional<Vec3> wholeTarget;
  for (const TweenArg& arg : t.request) {
    const std::string& key = arg.key;
    const TweenValue& v = arg.value;
    bool number = v.kind() == TweenValue::Kind::Number;
    auto wants = [&](const char* kind) { complain("\"" + key + "\" needs " + kind + ", ignored"); };
    if (key == "x" || key == "y" || key == "z") {
      if (!number) {
        wants("a number");
        continue;
      }
      int i = key[0] - 'x';
      axis(t.target, i) = v.number();
      t.axes |= static_cast<uint8_t>(1 << i);
    } else if (key == whole) {
      if (v.kind() != TweenValue::Kind::Point)
        wants("a point");
      else
        wholeTarget = v.point();
    } else if (key == "time") {
      if (!number)
        wants("a number");
      else
        t.time = std::max(0.0, v.number());
    } else if (key == "speed") {
      if (!number || v.number() <= 0)
        wants("a positive number");
      else if (op != TweenOp::PunchPosition)
        t.speed = v.number();
    } else if (key == "delay") {
      if (!number)
        wants("a number");
      else
        t.delay = std::max(0.0, v.number());
    } else if (key == "easetype") {
      if (v.kind() != TweenValue::Kind::Text) {
        wants("a name");
        t.ease = ease::linear;
      } else if (auto fn = easeByName(v.text())) {
        t.ease = *fn;
      } else {
        complain("\"easetype\": unknown curve \"" + v.text() + "\", using linear");
        t.ease = ease::linear;
      }
    } else if (key == "looptype") {
      std::string name = v.kind() == TweenValue::Kind::Text ? lower(v.text()) : std::string();
      if (name == "none")
        t.loop = Loop::None;
      else if (name == "loop")
        t.loop = Loop::Loop;
      else if (name == "pingpong")
        t.loop = Loop::PingPong;
      else
        complain("\"looptype\": unknown \"" + v.text() + "\", running once");
    } else if (key == "islocal") {
      if (number || v.kind() == TweenValue::Kind::Bool)
        t.isLocal = v.boolean();
      else
        wants("true or false");
    } else if (key == "oncomplete") {
      if (v.kind() != TweenValue::Kind::Text)
        wants("a method name");
      else
        t.oncomplete = v.text();
    } else if (key == "oncompletetarget") {
      if (v.kind() != TweenValue::Kind::Object)
        wants("an object");
      else if (!v.object())
        complain("no object for \"oncompletetarget\", no callback");
      t.completeTarget = v.kind() == TweenValue::Kind::Object ? v.object() : &obj;
    } else {
      complain("unknown key \"" + key + "\", ignored");
    }
  }
  if (wholeTarget) {
    // Single axes given alongside a whole target override it.
    for (int i = 0; i < 3; ++i)
      if (!(t.axes & (1 << i))) axis(t.target, i) = axis(*wholeTarget, i);
    t.axes = 7;
  }

  m.ref(t.obj, 1);
  if (t.completeTarget != t.obj) m.ref(t.completeTarget, 1);
  m.tweens.push_back(std::move(t));
}

void TweenSystem::stop(GameObject& obj) {
  if (!impl_->mentions(obj)) return;
  for (Tween& t : impl_->tweens)
    if (!t.dead && t.obj == &obj) impl_->kill(t);
}

void TweenSystem::pause(GameObject& obj) {
  if (!impl_->mentions(obj)) return;
  for (Tween& t : impl_->tweens)
    if (!t.dead && t.obj == &obj) t.paused = true;
}

void TweenSystem::resume(GameObject& obj) {
  if (!impl_->mentions(obj)) return;
  for (Tween& t : impl_->tweens)
    if (!t.dead && t.obj == &obj) t.paused = false;
}

void TweenSystem::step(double dt) {
  Impl& m = *impl_;
  m.inStep = true;
  // Callbacks run after this loop, so nothing is added to the vector while it is walked.
  for (Tween& t : m.tweens) {
    if (t.dead || t.paused) continue;
    if (t.obj->destroyed()) {
      m.kill(t);
      continue;
    }
    double adv = dt;
    if (t.fresh) {
      t.fresh = false;
      if (t.obj->engine().time() == t.requestTime) adv = 0;
    }
    if (!t.started) {
      t.delay -= adv;
      if (t.delay > kEps) continue;
      adv = std::max(0.0, -t.delay);
      if (!m.settleConflict(t)) continue;
      begin(t);
    }
    t.elapsed += adv;
    m.advance(t);
  }
  m.runCompletions();
  m.compact();
  m.inStep = false;
}

void TweenSystem::forget(const GameObject& obj) {
  Impl& m = *impl_;
  if (!m.mentions(obj)) return;
  for (Tween& t : m.tweens) {
    if (t.dead) continue;
    if (t.obj == &obj) {
      m.kill(t);
    } else if (t.completeTarget == &obj) {
      t.completeTarget = nullptr;
      m.ref(&obj, -1);
    }
  }
  for (Completion& c : m.done)
    if (c.target == &obj) c.target = nullptr;
  if (!m.inStep) m.compact();
}

void TweenSystem::clear() {
  impl_->tweens.clear();
  impl_->refs.clear();
  impl_->done.clear();
  impl_->anyDead = false;
}

int TweenSystem::count(const GameObject& obj) const {
  if (!impl_->mentions(obj)) return 0;
  int n = 0;
  for (const Tween& t : impl_->tweens) n += !t.dead && t.obj == &obj;
  return n;
}

bool TweenSystem::paused(const GameObject& obj) const {
  if (!impl_->mentions(obj)) return false;
  bool any = false;
  for (const Tween& t : impl_->tweens) {
    if (t.dead || t.obj != &obj) continue;
    if (!t.paused) return false;
    any = true;
  }
  return any;
}

int TweenSystem::total() const {
  int n = 0;
  for (const Tween& t : impl_->tweens) n += !t.dead;
  return n;
}

namespace tween {
void MoveTo(GameObject& obj, const TweenRequest& request) {
  obj.engine().tweens().add(obj, TweenOp::MoveTo, request);
}
void RotateTo(GameObject& obj, const TweenRequest& request) {
  obj.engine().tweens().add(obj, TweenOp::RotateTo, request);
}
void ScaleTo(GameObject& obj, const TweenRequest& request) {
  obj.engine().tweens().add(obj, TweenOp::ScaleTo, request);
}
void PunchPosition(GameObject& obj, const TweenRequest& request) {
  obj.engine().tweens().add(obj, TweenOp::PunchPosition, request);
}
void RotateBy(GameObject& obj, const TweenRequest& request) {
  obj.engine().tweens().add(obj, TweenOp::RotateBy, request);
}
void Stop(GameObject& obj) { obj.engine().tweens().stop(obj); }
void Pause(GameObject& obj) { obj.engine().tweens().pause(obj); }
void Resume(GameObject& obj) { obj.engine().tweens().resume(obj); }
}  // namespace tween

}  // namespace gloop
