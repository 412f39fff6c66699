#include "components/idle_hint.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/ads/ads_sdk.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/parts.h"
#include "platform/portable_math.h"
#include "platform/tween/tween.h"

namespace gloop {

namespace {

constexpr double kHalfWidth = 16.0 / 3;  // the 16:9 world every screen shows

const std::set<std::string, std::less<>>& dragTypes() {
  static const std::set<std::string, std::less<>> t{"clear_drag",    "floor_drag",         "final_drag",
                                                    "moulding_drag", "DragMixIngredients", "Drag"};
  return t;
}

bool has(const GameObject& o, std::string_view type) {
  for (const auto& c : o.components())
    if (c->live() && c->typeName() == type) return true;
  return false;
}

bool drawn(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (const auto* s = p->get<Sprite>()) return s->live() && s->color.a > 0.5;
  return false;
}

bool within(const GameObject& o, const GameObject& root) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

Vec2 at(const GameObject& o) {
  Vec3 p = o.position();
  return {p.x, p.y};
}

bool onScreen(Vec2 p) { return std::abs(p.x) < kHalfWidth - 0.3 && std::abs(p.y) < 2.8; }

}  // namespace

bool IdleHint::pick(Vec2& from, Vec2& to, bool& drag) const {
  Engine& e = engine();
  if (e.sceneName() == "mainmenu" || e.sceneName() == "selection") return false;
  if (e.adsSdk().interstitialVisible()) return false;
  std::vector<GameObject*>& objects = objects_;
  e.collectObjects(objects);
  const GameObject* item = nullptr;
  const GameObject* button = nullptr;
  for (GameObject* o : objects) {
    if (!o->activeInHierarchy()) continue;
    if (has(*o, "TapBlocker") || has(*o, "GrownUpGate")) return false;          // a panel covers the game
    if (e.tweens().count(*o) > 0 || !drawn(*o) || !onScreen(at(*o))) continue;  // not yet waiting
    bool draggable = false;
    for (const auto& c : o->components())
      if (c->live() && dragTypes().count(c->typeName())) draggable = true;
    if (draggable && !item) item = o;
    if (auto* b = o->get<TapButton>(); b && b->live() && !button) button = o;
  }
  if (item) {
    // Where it goes: the largest trigger box that is on and not the item's own.
    const BoxCollider* best = nullptr;
    for (GameObject* o : objects) {
      if (!o->activeInHierarchy() || within(*o, *item)) continue;
      const auto* box = o->get<BoxCollider>();
      if (!box || !box->live() || !box->trigger) continue;
      if (!best || box->size.x * box->size.y > best->size.x * best->size.y) best = box;
    }
    if (best) {
      from = at(*item);
      to = best->worldCentre();
      drag = true;
      return true;
    }
  }
  if (button) {
    from = to = at(*button);
    drag = false;
    return true;
  }
  return false;
}

void IdleHint::place(Vec2 tip, double alpha, double press) {
  GameObject& hand = gameObject();
  // The fingertip is the art's top left; the hand sinks a little as it presses.
  hand.setPosition({tip.x + 0.23, tip.y - 0.46 - 0.08 * press, 0});
  double s = 1 - 0.08 * press;
  hand.setLocalScale({s, s, 1});
  if (auto* sp = hand.get<Sprite>()) sp->color = {1, 1, 1, alpha};
}

void IdleHint::update() {
  Engine& e = engine();
  Vec2 from{}, to{};
  bool drag = false;
  bool waiting = pick(from, to, drag);
  // Any touch, or a different thing waiting, starts the wait again.
  if (e.input().pointerHeld() || !waiting || from.x != from_.x || from.y != from_.y) {
    idle_ = 0;
    showing_ = -1;
    from_ = from;
    to_ = to;
    drag_ = drag;
    place(from, 0, 0);
    return;
  }
  idle_ += e.deltaTime();
  if (showing_ < 0 && idle_ >= kFirstAfter && std::fmod(idle_ - kFirstAfter, kEvery) < kShowFor) showing_ = 0;
  if (showing_ < 0) return;
  showing_ += e.deltaTime();
  double t = showing_;
  if (t >= kShowFor) {
    showing_ = -1;
    place(from_, 0, 0);
    return;
  }
  // Fade in on the item, press, (carry it to its place,) let go, fade out.
  double alpha = std::min({1.0, t / 0.2, (kShowFor - t) / 0.2});
  if (drag_) {
    double k = std::clamp((t - 0.4) / 1.0, 0.0, 1.0);
    k = k * k * (3 - 2 * k);
    Vec2 p{from_.x + (to_.x - from_.x) * k, from_.y + (to_.y - from_.y) * k};
    place(p, alpha, t > 0.25 && t < 1.5 ? 1 : 0);
  } else {
    double press = portable::sin(std::clamp((t - 0.2) / 1.4, 0.0, 1.0) * 3.14159265358979 * 2);
    place(from_, alpha, std::max(0.0, press));
  }
}

}  // namespace gloop
