#include "platform/tween/tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "platform/object.h"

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
constexpr uint32_t kNone = UINT32_MAX;

// A running tween, as a frame touches it (two cache lines), ...
struct Running {
  GameObject* obj = nullptr;
  ease::EaseFn ease = ease::easeOutExpo;
  // Set when the tween starts.
  double duration = 1;    // the time, or from the distance with speed
  double elapsed = 0;     // within the current leg
  Vec3 from{}, to{};      // (punch: `to` holds the amounts)
  Vec3 last{};            // the value this tween wrote last (punch: the offset applied so far)
  uint32_t next = kNone;  // the next running tween on the same object
  TweenOp op = TweenOp::MoveTo;
  Loop loop = Loop::None;
  uint8_t axes = 0;  // bit 0 x, bit 1 y, bit 2 z
  bool isLocal = false;
  bool started = false;
  bool paused = false;
  bool dead = false;
  bool fresh = true;
  bool reverse = false;
  bool linked = false;   // on its object's list
  bool hasThen = false;  // a completion beside it
  bool named = false;    // by name
};

// ... and beside it what was asked for: read when it starts, and by the
// same-arguments rule.
struct Asked {
  double delay = 0;  // counts down
  Vec3 target{};     // targets, or amounts for punch and rotate-by
  double time = 1;
  double speed = 0;  // > 0: the duration comes from the distance
  double delayAsked = 0;
  double requestTime = 0;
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

// The same table whatever the order of its entries and the spelling of its keys:
// lower-case keys, sorted, each with its entry in the request.
std::vector<std::pair<std::string, const TweenArg*>> canonical(const TweenRequest& request) {
  std::vector<std::pair<std::string, const TweenArg*>> out;
  out.reserve(request.size());
  for (const TweenArg& a : request) out.emplace_back(lower(a.key), &a);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return lessValue(a.second->value, b.second->value);
  });
  return out;
}

double& axis(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
double axisOf(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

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

// For an object without a parent, world and local are the same values: read and
// written directly (the common case, and a call less each frame).
[[gnu::always_inline]] inline Vec3 read(const Running& t) {
  const GameObject& o = *t.obj;
  bool local = t.isLocal || !o.parent();
  switch (t.op) {
    case TweenOp::MoveTo:
      return local ? o.localPosition() : o.position();
    case TweenOp::RotateTo:
    case TweenOp::RotateBy:
      return local ? o.localEuler() : o.euler();
    case TweenOp::ScaleTo:
      return o.localScale();
    case TweenOp::PunchPosition:
      break;
  }
  return {};
}

[[gnu::always_inline]] inline void write(const Running& t, Vec3 v) {
  GameObject& o = *t.obj;
  bool local = t.isLocal || !o.parent();
  switch (t.op) {
    case TweenOp::MoveTo:
      local ? o.setLocalPosition(v) : o.setPosition(v);
      break;
    case TweenOp::RotateTo:
    case TweenOp::RotateBy:
      local ? o.setLocalEuler(v) : o.setEuler(v);
      break;
    case TweenOp::ScaleTo:
      o.setLocalScale(v);
      break;
    case TweenOp::PunchPosition:
      break;
  }
}

// Takes the start values; `to` per axis: driven axes get their target, the others keep theirs.
void begin(Running& t, const Asked& a) {
  t.started = true;
  t.elapsed = 0;
  t.reverse = false;
  if (t.op == TweenOp::PunchPosition) {
    t.last = {};
    t.to = a.target;
    t.duration = a.time;
    return;
  }
  Vec3 cur = read(t);
  t.from = t.to = t.last = cur;
  for (int i = 0; i < 3; ++i) {
    if (!(t.axes & (1 << i))) continue;
    double target = axisOf(a.target, i);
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
  t.duration = a.speed > 0 ? (t.to - t.from).length() / a.speed : a.time;
}

double blend(double cur, double last, double v) { return cur == last ? v : cur + (v - last); }

// Moves the object to this tween's value at linear progress p (0..1), adding the
// change since the last frame to whatever else moved it.
[[gnu::always_inline]] inline void apply(Running& t, double p) {
  if (t.op == TweenOp::PunchPosition) {
    double k = ease::punch(p);
    Vec3 off = t.to * k;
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

TweenArgs fromTable(GameObject& obj, TweenOp op, const TweenRequest& request,
                    void (*complain)(void* user, std::string_view what), void* user) {
  auto say = [&](const std::string& what) { complain(user, what); };
  TweenArgs a;
  std::string_view whole = wholeKey(op);
  std::optional<Vec3> wholeTarget;
  std::string_view oncomplete;
  GameObject* completeTarget = &obj;
  for (const auto& entry : canonical(request)) {
    const std::string& key = entry.first;  // named, not bound: lambdas below capture it
    const TweenValue& v = entry.second->value;
    bool number = v.kind() == TweenValue::Kind::Number;
    auto wants = [&](const char* kind) { say("\"" + key + "\" needs " + kind + ", ignored"); };
    if (key == "x" || key == "y" || key == "z") {
      if (!number) {
        wants("a number");
        continue;
      }
      (key == "x" ? a.x : key == "y" ? a.y : a.z) = v.number();
    } else if (key == whole) {
      if (v.kind() != TweenValue::Kind::Point)
        wants("a point");
      else
        wholeTarget = v.point();
    } else if (key == "time") {
      if (!number)
        wants("a number");
      else
        a.time = std::max(0.0, v.number());
    } else if (key == "speed") {
      if (!number || v.number() <= 0)
        wants("a positive number");
      else if (op != TweenOp::PunchPosition)
        a.speed = v.number();
    } else if (key == "delay") {
      if (!number)
        wants("a number");
      else
        a.delay = std::max(0.0, v.number());
    } else if (key == "easetype") {
      if (v.kind() != TweenValue::Kind::Text) {
        wants("a name");
        a.ease = Ease::Linear;
      } else if (auto e = ease::easeNamed(v.text())) {
        a.ease = *e;
      } else {
        say("\"easetype\": unknown curve \"" + v.text() + "\", using linear");
        a.ease = Ease::Linear;
      }
    } else if (key == "looptype") {
      std::string name = v.kind() == TweenValue::Kind::Text ? lower(v.text()) : std::string();
      if (name == "none")
        a.loop = Loop::None;
      else if (name == "loop")
        a.loop = Loop::Loop;
      else if (name == "pingpong")
        a.loop = Loop::PingPong;
      else
        say("\"looptype\": unknown \"" + v.text() + "\", running once");
    } else if (key == "islocal") {
      if (number || v.kind() == TweenValue::Kind::Bool)
        a.space = v.boolean() ? Space::Local : Space::World;
      else
        wants("true or false");
    } else if (key == "oncomplete") {
      if (v.kind() != TweenValue::Kind::Text)
        wants("a method name");
      else
        oncomplete = v.text();
    } else if (key == "oncompletetarget") {
      if (v.kind() != TweenValue::Kind::Object)
        wants("an object");
      else if (!v.object())
        say("no object for \"oncompletetarget\", no callback");
      completeTarget = v.kind() == TweenValue::Kind::Object ? v.object() : &obj;
    } else {
      say("unknown key \"" + key + "\", ignored");
    }
  }
  if (wholeTarget) {
    // Single axes given alongside a whole target override it.
    if (!a.x) a.x = wholeTarget->x;
    if (!a.y) a.y = wholeTarget->y;
    if (!a.z) a.z = wholeTarget->z;
  }
  if (!oncomplete.empty() && completeTarget) a.then = Completion::named(completeTarget, oncomplete);
  return a;
}

struct TweenSystem::Impl {
  explicit Impl(TweenContext& c) : context(c) {}

  TweenContext& context;
  // Slots are reused; `order` keeps the live ones in the order they were asked for,
  // which is the order they update, settle clashes and call back in.
  std::vector<Running> slots;
  std::vector<Asked> asked;        // beside each slot
  std::vector<Completion> thens;   // beside each slot
  std::vector<std::string> names;  // beside each slot: the name of a named completion
  std::vector<uint32_t> order;
  std::vector<uint32_t> freeSlots;
  std::vector<uint32_t> done;  // slots whose completion is due
  std::string calling;         // the name being called (the slot may be reused meanwhile)
  bool anyDead = false;
  bool inStep = false;

  void kill(Running& t) {
    t.dead = true;
    anyDead = true;
  }

  void unlink(uint32_t slot) {
    Running& t = slots[slot];
    if (!t.linked) return;
    t.linked = false;
    uint32_t* at = &t.obj->tweenLinks().first;
    while (*at != slot) at = &slots[*at].next;
    *at = t.next;
    t.next = kNone;
  }

  void finish(uint32_t slot) {
    Running& t = slots[slot];
    apply(t, 1);
    kill(t);
    if (t.hasThen) done.push_back(slot);
  }

  void advance(uint32_t slot) {
    Running& t = slots[slot];
    if (t.duration <= kEps) {
      // Nothing to run through: the end at once; a looping one just stays there.
      if (t.loop == Loop::None)
        finish(slot);
      else
        apply(t, 1);
      return;
    }
    if (t.loop == Loop::None) {
      if (t.elapsed >= t.duration - kEps)
        finish(slot);
      else
        apply(t, t.elapsed / t.duration);
      return;
    }
    if (t.elapsed > t.duration + kEps) {
      double legs = std::floor((t.elapsed - kEps) / t.duration);
      t.elapsed -= legs * t.duration;
      if (t.loop == Loop::PingPong) {
        if (std::fmod(legs, 2.0) != 0) t.reverse = !t.reverse;
      } else if (t.op == TweenOp::RotateBy) {
        // Each round goes on from where the last one ended.
        Vec3 turn = (t.to - t.from) * legs;
        t.from = t.from + turn;
        t.to = t.to + turn;
      }
    }
    double p = t.elapsed >= t.duration - kEps ? 1 : std::max(0.0, t.elapsed / t.duration);
    apply(t, t.reverse ? 1 - p : p);
  }

  bool sameArgs(uint32_t a, uint32_t b) const {
    const Running &x = slots[a], &y = slots[b];
    const Asked &u = asked[a], &v = asked[b];
    if (x.axes != y.axes || u.time != v.time || u.speed != v.speed || u.delayAsked != v.delayAsked ||
        x.ease != y.ease || x.loop != y.loop || x.isLocal != y.isLocal || x.named != y.named)
      return false;
    for (int i = 0; i < 3; ++i)
      if ((x.axes & (1 << i)) && axisOf(u.target, i) != axisOf(v.target, i)) return false;
    if (x.hasThen != y.hasThen || (x.hasThen && !(thens[a] == thens[b]))) return false;
    return !x.named || names[a] == names[b];
  }

  // One tween per operation and object, judged when a tween starts (its delay over)
  // against the ones already running: an identical request leaves the running one be,
  // a different one replaces it. Tweens still waiting in their delay do not clash, so
  // "tilt, then tilt back after a while" can be asked for in one go.
  bool settleConflict(uint32_t slot) {
    Running& t = slots[slot];
    for (uint32_t o = t.obj->tweenLinks().first; o != kNone; o = slots[o].next) {
      Running& other = slots[o];
      if (o == slot || other.dead || !other.started || other.op != t.op) continue;
      if (sameArgs(o, slot)) {
        kill(t);
        return false;
      }
      kill(other);
    }
    return true;
  }

  void runCompletions() {
    // Callbacks may start or stop tweens but add no completions. The slots stay
    // taken until the compaction after this, unless a callback clears everything.
    for (size_t i = 0; i < done.size(); ++i) {
      uint32_t slot = done[i];
      Completion then = thens[slot];
      if (!then.target()) continue;  // its target went away meanwhile
      then.target()->tweenLinks().completions--;
      thens[slot] = Completion();
      if (slots[slot].named) {
        calling = names[slot];
        then = then.withName(calling);
      }
      context.call(then);
    }
    done.clear();
  }

  void release(uint32_t slot) {
    unlink(slot);
    if (slots[slot].hasThen) {
      Completion& then = thens[slot];
      if (then.target()) then.target()->tweenLinks().completions--;
      then = Completion();
    }
    freeSlots.push_back(slot);
  }

  void compact() {
    if (!anyDead) return;
    anyDead = false;
    std::erase_if(order, [&](uint32_t slot) {
      if (!slots[slot].dead) return false;
      release(slot);
      return true;
    });
  }

  // Every live tween of an object.
  template <class F>
  void eachOn(const GameObject& obj, F fn) {
    for (uint32_t s = obj.tweenLinks().first; s != kNone; s = slots[s].next)
      if (!slots[s].dead) fn(slots[s]);
  }
};

TweenSystem::TweenSystem(TweenContext& context) : impl_(std::make_unique<Impl>(context)) {}
TweenSystem::~TweenSystem() = default;

void TweenSystem::add(GameObject& obj, TweenOp op, const TweenRequest& request) {
  if (obj.destroyed()) return;
  struct Where {
    TweenContext& context;
    const GameObject& obj;
    TweenOp op;
  } where{impl_->context, obj, op};
  auto complain = [](void* user, std::string_view what) {
    auto& w = *static_cast<Where*>(user);
    w.context.log("tween " + std::string(opName(w.op)) + " on " + w.obj.name() + ": " + std::string(what));
  };
  add(obj, op, fromTable(obj, op, request, complain, &where));
}

void TweenSystem::add(GameObject& obj, TweenOp op, const TweenArgs& a) {
  if (obj.destroyed()) return;
  Impl& m = *impl_;
  uint32_t slot;
  if (!m.freeSlots.empty()) {
    slot = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(m.slots.size());
    m.slots.emplace_back();
    m.asked.emplace_back();
    m.thens.emplace_back();
    m.names.emplace_back();
  }
  // Only what was asked for is written here; the rest when the tween starts.
  Running& t = m.slots[slot];
  t.obj = &obj;
  t.ease = curve(a.ease);
  Asked& k = m.asked[slot];
  k.delay = k.delayAsked = std::max(0.0, a.delay);
  k.target = {a.x.value_or(0), a.y.value_or(0), a.z.value_or(0)};
  k.time = std::max(0.0, a.time);
  k.speed = op == TweenOp::PunchPosition || a.speed <= 0 ? 0 : a.speed;
  k.requestTime = m.context.time();
  t.next = kNone;
  t.op = op;
  t.loop = a.loop;
  t.axes = static_cast<uint8_t>((a.x ? 1 : 0) | (a.y ? 2 : 0) | (a.z ? 4 : 0));
  t.isLocal = a.space == Space::Local;
  t.started = t.paused = t.dead = t.reverse = false;
  t.fresh = t.linked = true;
  t.hasThen = a.then.any();
  t.named = t.hasThen && !a.then.name().empty();
  if (t.hasThen) {
    if (t.named) m.names[slot] = a.then.name();
    m.thens[slot] = a.then.withName({});
    a.then.target()->tweenLinks().completions++;
  }
  // At the end of its object's list: clashes settle in the order asked for.
  uint32_t* at = &obj.tweenLinks().first;
  while (*at != kNone) at = &m.slots[*at].next;
  *at = slot;
  m.order.push_back(slot);
}

void TweenSystem::stop(GameObject& obj) {
  impl_->eachOn(obj, [&](Running& t) { impl_->kill(t); });
}

void TweenSystem::pause(GameObject& obj) {
  impl_->eachOn(obj, [](Running& t) { t.paused = true; });
}

void TweenSystem::resume(GameObject& obj) {
  impl_->eachOn(obj, [](Running& t) { t.paused = false; });
}

void TweenSystem::step(double dt) {
  Impl& m = *impl_;
  m.inStep = true;
  const double now = m.context.time();
  // Callbacks run after this loop, so nothing is added to `order` while it is walked.
  for (uint32_t slot : m.order) {
    Running& t = m.slots[slot];
    if (t.dead || t.paused) continue;
    if (t.obj->destroyed()) {
      m.kill(t);
      continue;
    }
    double adv = dt;
    if (t.fresh) {
      t.fresh = false;
      if (now == m.asked[slot].requestTime) adv = 0;
    }
    if (!t.started) {
      Asked& k = m.asked[slot];
      k.delay -= adv;
      if (k.delay > kEps) continue;
      adv = std::max(0.0, -k.delay);
      if (!m.settleConflict(slot)) continue;
      begin(t, k);
    }
    t.elapsed += adv;
    m.advance(slot);
  }
  m.runCompletions();
  m.compact();
  m.inStep = false;
}

void TweenSystem::forget(const GameObject& obj) {
  Impl& m = *impl_;
  // Its own tweens leave its list now: the object may be gone before the next compaction.
  for (uint32_t s = obj.tweenLinks().first; s != kNone;) {
    Running& t = m.slots[s];
    uint32_t next = t.next;
    m.kill(t);
    t.linked = false;
    t.next = kNone;
    s = next;
  }
  obj.tweenLinks().first = kNone;
  if (obj.tweenLinks().completions > 0) {
    for (uint32_t s : m.order)
      if (m.slots[s].hasThen && m.thens[s].target() == &obj) m.thens[s] = Completion();
    obj.tweenLinks().completions = 0;
  }
  if (!m.inStep) m.compact();
}

void TweenSystem::clear() {
  Impl& m = *impl_;
  for (uint32_t s : m.order) {
    if (m.slots[s].linked) m.slots[s].obj->tweenLinks().first = kNone;
    if (!m.slots[s].hasThen) continue;
    if (GameObject* target = m.thens[s].target()) target->tweenLinks().completions = 0;
  }
  // Every slot is free again, the lowest taken first; nothing is given back.
  m.order.clear();
  m.freeSlots.clear();
  for (size_t s = m.slots.size(); s-- > 0;) {
    m.thens[s] = Completion();
    m.freeSlots.push_back(static_cast<uint32_t>(s));
  }
  m.done.clear();
  m.anyDead = false;
}

int TweenSystem::count(const GameObject& obj) const {
  int n = 0;
  impl_->eachOn(obj, [&](const Running&) { ++n; });
  return n;
}

bool TweenSystem::paused(const GameObject& obj) const {
  bool any = false, all = true;
  impl_->eachOn(obj, [&](const Running& t) {
    any = true;
    all = all && t.paused;
  });
  return any && all;
}

int TweenSystem::total() const {
  int n = 0;
  for (uint32_t s : impl_->order) n += !impl_->slots[s].dead;
  return n;
}

}  // namespace gloop
