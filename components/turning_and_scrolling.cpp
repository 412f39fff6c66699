// Turning by hand (RotateAxix) and the scrolling components.
#include <cmath>
#include <cstdio>
#include <string_view>

#include "components/effects.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/parts.h"
#include "platform/portable_math.h"
#include "platform/scene_lookup.h"

namespace gloop {

namespace {
constexpr double kDeg = 57.29578;

Vec2 fromObject(const GameObject& o) {
  Vec2 p = o.engine().input().pointerWorld();
  Vec3 c = o.position();
  return {p.x - c.x, p.y - c.y};
}
}  // namespace

void RotateAxix::describe(Describe<RotateAxix>& d) { d.field("baseAngle", &RotateAxix::baseAngle); }

void RotateAxix::onPress() {
  log("123");
  Vec2 d = fromObject(gameObject());
  Vec2 r = gameObject().right();
  baseAngle = static_cast<float>(portable::atan2(d.y, d.x) * kDeg - portable::atan2(r.y, r.x) * kDeg);
}

void RotateAxix::onDrag() {
  Vec2 d = fromObject(gameObject());
  Vec3 e = gameObject().euler();
  gameObject().setEuler({e.x, e.y, portable::atan2(d.y, d.x) * kDeg - baseAngle});
}

void bgScrollling::describe(Describe<bgScrollling>& d) {
  d.field("speed", &bgScrollling::speed)
      .field("savedOffset", &bgScrollling::savedOffset)
      .ref(&bgScrollling::collision)
      .ref(&bgScrollling::partical1);
}

void bgScrollling::start() {
  if (auto* s = gameObject().get<Sprite>()) savedOffset = s->textureOffset;
  for (const auto* sparkles : {&collision, &partical1}) {
    if (!*sparkles) continue;
    (*sparkles)->order = 50;
    (*sparkles)->play(true);
  }
}

void bgScrollling::update() {
  double u = std::fmod(engine().time() * speed, 1.0);
  if (u < 0) u += 1.0;
  if (u >= 1.0) u = 0;
  // Every frame, so written without the heap, and only for someone who shows it;
  // %g prints what a stream would.
  if (engine().logging()) {
    char line[32];
    int n = std::snprintf(line, sizeof line, "X1 :%g", u);
    log(std::string_view(line, static_cast<size_t>(n)));
  }
  if (auto* s = gameObject().get<Sprite>()) s->textureOffset = {u, 0};
}

void bgScrollling::onDisable() {
  if (auto* s = gameObject().get<Sprite>()) s->textureOffset = savedOffset;
}

void ScrollScript::describe(Describe<ScrollScript>& d) {
  d.field("speed", &ScrollScript::speed).field("direction", &ScrollScript::direction);
}

void ScrollScript::update() {
  double dt = engine().deltaTime();
  gameObject().translateSelf({speed.x * direction.x * dt, speed.y * direction.y * dt, 0});
}

}  // namespace gloop
