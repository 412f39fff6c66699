#include "game/demo/demo_scripts.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/parts.h"
#include "platform/tween/tween.h"

namespace gloop::demo {

void DemoDraggable::start() { home_ = gameObject().localPosition(); }

void DemoDraggable::onPress() {
  Vec2 p = engine().input().pointerWorld();
  grip_ = gameObject().position() - Vec3{p.x, p.y, 0};
}

void DemoDraggable::onDrag() {
  Vec2 p = engine().input().pointerWorld();
  Vec3 at = Vec3{p.x, p.y, 0} + grip_;
  gameObject().setPosition({at.x, at.y, 0});
}

void DemoDraggable::onRelease() { gameObject().setLocalPosition(home_); }

void DemoTrigger::describe(Describe<DemoTrigger>& d) {
  d.field("expects", &DemoTrigger::expects).field("chain", &DemoTrigger::chain);
}

void DemoTrigger::onTriggerEnter(GameObject& other) {
  log("entered: " + other.name());
  if (other.name() != expects) return;
  other.remove<DemoDraggable>();
  if (auto* box = other.get<BoxCollider>()) box->setEnabled(false);
  if (chain)
    if (auto* c = chain->get<DemoChain>()) c->begin();
}

void DemoChain::describe(Describe<DemoChain>& d) {
  d.field("mover", &DemoChain::mover)
      .field("next", &DemoChain::next)
      .method("begin", &DemoChain::begin)
      .method("slid", &DemoChain::slid)
      .method("spun", &DemoChain::spun)
      .method("leave", &DemoChain::leave);
}

void DemoChain::begin() {
  tween::MoveTo(*mover, {.y = 2, .time = 1, .ease = Ease::OutQuad, .then = then(*this, &DemoChain::slid)});
}

void DemoChain::slid() {
  log("slid");
  tween::RotateTo(*mover,
                  {.z = -90, .time = 0.5, .ease = Ease::Linear, .then = then(*this, &DemoChain::spun)});
}

void DemoChain::spun() {
  log("spun");
  invoke(&DemoChain::leave, 1);
}

void DemoChain::leave() {
  log("leaving");
  engine().loadScene(next);
}

void registerDemo(ScriptRegistry& r) {
  r.add<DemoDraggable>();
  r.add<DemoTrigger>();
  r.add<DemoChain>();
}

}  // namespace gloop::demo
