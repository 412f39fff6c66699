#pragma once
// The tween workload every tween benchmark runs: per object a move, a turn and a
// swell, each with its own length, eased out-quad, stepped at 60 frames a second.
// The same numbers are in tween_race/work.mjs, so tween.js and GSAP do this work
// too, and the checksum of the objects' final state shows that they did.
#include <algorithm>
#include <vector>

#include "platform/object.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"

namespace gloop::tweenwork {

inline constexpr double kDt = 1.0 / 60;
inline constexpr int kFrames = 60;  // the start frame and 59 more: one second

struct Shape {
  Vec3 start;
  double moveX, moveY, moveTime;
  double turnTo, turnTime;
  double swellTo, swellTime;
};

inline Shape shapeOf(int i) {
  double x = (i % 100) * 0.01, y = (i / 100 % 100) * 0.01;
  double len = 0.5 + (i % 10) * 0.1;  // 0.5 .. 1.4 s: some end within the second, some do not
  return {{x, y, 0}, x + 1 + (i % 3) * 0.5, y - 1,    len, 90.0 + (i % 5) * 10,
          len * 1.2, 1.5 + (i % 4) * 0.1,   len * 0.8};
}

inline void place(GameObject& o, int i) {
  o.setPosition(shapeOf(i).start);
  o.setEuler({});
  o.setLocalScale({1, 1, 1});
}

inline void request(GameObject& o, int i) {
  Shape s = shapeOf(i);
  tween::MoveTo(o, {.x = s.moveX, .y = s.moveY, .time = s.moveTime, .ease = Ease::OutQuad});
  tween::RotateTo(o, {.z = s.turnTo, .time = s.turnTime, .ease = Ease::OutQuad});
  tween::ScaleTo(o, {.x = s.swellTo, .y = s.swellTo, .time = s.swellTime, .ease = Ease::OutQuad});
}

// The same three requests straight to a tween system (no engine in between).
inline void request(TweenSystem& tweens, GameObject& o, int i) {
  Shape s = shapeOf(i);
  tweens.add(o, TweenOp::MoveTo, {.x = s.moveX, .y = s.moveY, .time = s.moveTime, .ease = Ease::OutQuad});
  tweens.add(o, TweenOp::RotateTo, {.z = s.turnTo, .time = s.turnTime, .ease = Ease::OutQuad});
  tweens.add(o, TweenOp::ScaleTo,
             {.x = s.swellTo, .y = s.swellTo, .time = s.swellTime, .ease = Ease::OutQuad});
}

inline double checksum(const std::vector<GameObject*>& objects) {
  double sum = 0;
  for (const GameObject* o : objects) {
    Vec3 p = o->position(), s = o->localScale();
    sum += p.x + p.y + o->euler().z / 100 + s.x + s.y;
  }
  return sum;
}

// The floor: a plain loop doing the same interpolation over the same objects, with
// nothing a tween system adds (no requests, no rules, no callbacks).
struct Plain {
  GameObject* obj;
  int what;  // 0 move, 1 turn, 2 swell
  Vec3 from, to;
  double time, elapsed;
};

inline void plainWrite(Plain& r) {
  double p = std::min(1.0, r.elapsed / r.time);
  double k = ease::easeOutQuad(p);
  Vec3 v = r.from + (r.to - r.from) * k;
  // The objects have no parent: world values are their local ones.
  switch (r.what) {
    case 0:
      r.obj->setLocalPosition(v);
      break;
    case 1:
      r.obj->setLocalEuler(v);
      break;
    default:
      r.obj->setLocalScale(v);
      break;
  }
}

// Records the start values and targets, and applies the first frame.
inline void plainStart(std::vector<Plain>& out, const std::vector<GameObject*>& objects) {
  out.clear();
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject& o = *objects[i];
    Shape s = shapeOf(static_cast<int>(i));
    Vec3 p = o.localPosition(), e = o.localEuler(), sc = o.localScale();
    out.push_back({&o, 0, p, {s.moveX, s.moveY, p.z}, s.moveTime, 0});
    out.push_back({&o, 1, e, {e.x, e.y, s.turnTo}, s.turnTime, 0});
    out.push_back({&o, 2, sc, {s.swellTo, s.swellTo, sc.z}, s.swellTime, 0});
  }
  for (Plain& r : out) {
    r.elapsed = kDt;
    plainWrite(r);
  }
}

inline void plainStep(std::vector<Plain>& records) {
  for (Plain& r : records) {
    if (r.elapsed >= r.time) continue;
    r.elapsed += kDt;
    plainWrite(r);
  }
}

}  // namespace gloop::tweenwork
