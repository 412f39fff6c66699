/*
 * Gives the parts their behaviour: frame animation, hit tests, taps, and notices of sounds and
 * effects. A point test carries the world point into local space through the inverse matrix, so a
 * turned box needs only range checks; box against box compares world corners. A tap runs from
 * onPress through onRelease and hit to fire, which calls the target's scripts. Sounds and effects
 * keep a playing flag and tell the engine's events.
 */
#include "platform/parts.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/script.h"

namespace gloop {

void Sprite::setFrame(std::string_view name) {
  // assign() reuses the strings' memory: an animator sets a frame every frame.
  frame.assign(name);
  auto it = frames.find(name);
  image.assign(it != frames.end() ? std::string_view(it->second) : name);
}

void Animator::play() {
  playing_ = true;
  time_ = 0;
}

void Animator::stop() { playing_ = false; }

void Animator::update() {
  if (!playing_ || clip.empty()) return;
  time_ += engine().deltaTime();
  auto index = static_cast<size_t>(time_ * fps);
  // With six frames at 12 a second, 0.6 seconds gives index 7: a looping clip shows frame 1,
  // another holds frame 5. The empty clip was turned away above, as neither sum works with size 0.
  if (index >= clip.size()) index = loop ? index % clip.size() : clip.size() - 1;
  if (auto* s = gameObject().get<Sprite>()) s->setFrame(clip[index]);
}

std::array<Vec2, 4> BoxCollider::corners() const {
  Affine m = gameObject().worldMatrix();
  double hx = size.x / 2, hy = size.y / 2;
  return {m.apply({offset.x - hx, offset.y - hy}), m.apply({offset.x + hx, offset.y - hy}),
          m.apply({offset.x + hx, offset.y + hy}), m.apply({offset.x - hx, offset.y + hy})};
}

Vec2 BoxCollider::worldCentre() const { return gameObject().worldMatrix().apply(offset); }

bool BoxCollider::contains(Vec2 world) const {
  Vec2 local = gameObject().worldMatrix().inverse().apply(world);
  return std::abs(local.x - offset.x) <= size.x / 2 && std::abs(local.y - offset.y) <= size.y / 2;
}

bool touchBoxHolds(const Affine& m, Vec2 offset, Vec2 size, Vec2 world) {
  // The world length of one local unit along each axis (scale, never rotation).
  double ux = std::sqrt(m.a * m.a + m.b * m.b), uy = std::sqrt(m.c * m.c + m.d * m.d);
  // Tested apart because inverse() would give the identity here, and the world point would be
  // measured as if it were local.
  if (m.a * m.d - m.b * m.c == 0) return false;  // shrunk to nothing: no target at all
  Vec2 local = m.inverse().apply(world);
  // The least size is divided by the scale to bring it into local units: at scale 2 it is 0.2 each
  // side of the centre, so a box 0.2 wide reaches 0.2 rather than 0.1. The absolute value lets a
  // negative size count as its width.
  double hx = std::max(std::abs(size.x) / 2, ux > 0 ? kMinTouchSize / 2 / ux : 0.0);
  double hy = std::max(std::abs(size.y) / 2, uy > 0 ? kMinTouchSize / 2 / uy : 0.0);
  return std::abs(local.x - offset.x) <= hx && std::abs(local.y - offset.y) <= hy;
}

bool BoxCollider::touches(Vec2 world) const {
  return touchBoxHolds(gameObject().worldMatrix(), offset, size, world);
}

namespace {
// Separating axis test for two convex quads.
using Quad = std::array<Vec2, 4>;
bool separated(const Quad& a, const Quad& b) {
  for (const auto* poly : {&a, &b}) {
    for (size_t i = 0; i < poly->size(); ++i) {
      Vec2 e = (*poly)[(i + 1) % poly->size()] - (*poly)[i];
      // The edge's normal, left at its own length: both quads are projected on the same axis, so
      // the comparison does not change.
      Vec2 axis{-e.y, e.x};
      auto project = [&](const Quad& p, double& lo, double& hi) {
        lo = hi = p[0].x * axis.x + p[0].y * axis.y;
        for (Vec2 v : p) {
          double d = v.x * axis.x + v.y * axis.y;
          lo = std::min(lo, d);
          hi = std::max(hi, d);
        }
      };
      double alo, ahi, blo, bhi;
      project(a, alo, ahi);
      project(b, blo, bhi);
      if (ahi <= blo || bhi <= alo) return true;  // touching edges do not overlap
    }
  }
  return false;
}
}  // namespace

bool BoxCollider::overlaps(const BoxCollider& other) const { return !separated(corners(), other.corners()); }

bool TapButton::hit(Vec2 world) const {
  // The button's own size wins over a collider and is centred on the object; a collider brings its
  // own offset.
  if (size) return touchBoxHolds(gameObject().worldMatrix(), {}, *size, world);
  if (auto* box = gameObject().get<BoxCollider>()) return box->touches(world);
  return false;
}

bool TapButton::hitExactly(Vec2 world) const {
  if (size) {
    Vec2 local = gameObject().worldMatrix().inverse().apply(world);
    return std::abs(local.x) <= size->x / 2 && std::abs(local.y) <= size->y / 2;
  }
  if (auto* box = gameObject().get<BoxCollider>()) return box->contains(world);
  return false;
}

void TapButton::onRelease() {
  // The press is used up whatever comes of it, so a release off the button leaves nothing behind
  // for the next one.
  bool wasPressed = pressed_;
  pressed_ = false;
  if (wasPressed && enabled() && !engine().releaseCancelled() && hit(engine().input().pointerWorld())) fire();
}

void TapButton::fire() {
  GameObject& t = target ? *target : gameObject();
  // getAll returns a list of its own, so a handler that adds a component does not upset this loop.
  for (Script* s : t.getAll<Script>())
    if (s->hasMethod(handler)) s->call(handler, arg);
}

void AudioSource::play() {
  // Set even with the sound off, so playing() tells what was asked for, not what is heard.
  playing_ = true;
  if (engine().soundOn()) engine().events().onSound(*this, true);
}

void AudioSource::stop() {
  playing_ = false;
  if (engine().soundOn()) engine().events().onSound(*this, false);
}

void ParticleSystem::play(bool withChildren) {
  playing_ = true;
  age = 0;
  engine().events().onParticles(*this, true);
  if (!withChildren) return;
  // Each child's effect starts those below it in turn; a child without one ends its branch.
  for (GameObject* c : gameObject().children())
    for (ParticleSystem* p : c->getAll<ParticleSystem>()) p->play(true);
}

void ParticleSystem::stop() {
  playing_ = false;
  engine().events().onParticles(*this, false);
}

// update() adds this whether or not the effect plays, so age runs on after stop() until play()
// sets it to 0.
double ParticleSystem::dtForAge() const { return engine().deltaTime(); }

}  // namespace gloop
