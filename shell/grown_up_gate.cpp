#include "shell/grown_up_gate.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/parts.h"
#include "platform/scene_lookup.h"
#include "shell/tap_blocker.h"

namespace gloop {

namespace {

constexpr std::string_view kGate = "GrownUpGate";
constexpr int kOrder = 300;  // over every panel of the game

// One part of the gate; sizes are the art's (100 px of SVG to a world unit).
GameObject& part(Engine& e, GameObject& gate, std::string name, Vec2 at, std::string image, Vec2 size,
                 int order) {
  GameObject& o = e.create(std::move(name), &gate);
  o.setLocalPosition({at.x, at.y, 0});
  auto* s = o.add<Sprite>();
  s->image = std::move(image);
  s->size = size;
  s->order = order;
  s->show();
  return o;
}

}  // namespace

void GrownUpGate::describe(Describe<GrownUpGate>& d) { d.method("BtnBack", &GrownUpGate::BtnBack); }

void GrownUpGate::open(Engine& e, std::string url) {
  // Dynamic: the gate is no scene's; it is made here, on its first opening.
  if (GameObject* existing = lookup::dynamic(e, kGate)) {
    if (auto* g = existing->get<GrownUpGate>()) {
      g->url = std::move(url);
      return;
    }
  }
  GameObject& gate = e.create(std::string(kGate));
  // The dim's art is as large as a 21:9 or a 4:3 screen shows, and bleeds to its edges.
  GameObject& dim = part(e, gate, "GateDim", {0, 0}, "dlg_dim", {14.4, 8.4}, kOrder);
  dim.get<Sprite>()->bleed = true;
  dim.add<BoxCollider>()->size = {14, 8};
  dim.add<TapBlocker>();
  part(e, gate, "GatePanel", {0, 0.2}, "dlg_gate_panel", {6.4, 4.4}, kOrder + 1);
  GameObject& hold = part(e, gate, "GateHold", {-1.2, -0.95}, "dlg_gate_hold", {2.4, 1.0}, kOrder + 2);
  hold.add<BoxCollider>()->size = {2.4, 1.0};
  GameObject& fill = part(e, gate, "GateFill", {-1.2, -1.68}, "dlg_gate_fill", {2.2, 0.2}, kOrder + 3);
  fill.get<Sprite>()->clip = Rect{0, 0, 0, 1};
  GameObject& back = part(e, gate, "GateBack", {1.5, -0.95}, "dlg_gate_back", {2.0, 0.9}, kOrder + 2);
  auto* b = back.add<TapButton>();
  b->handler = "BtnBack";
  b->target = &gate;
  b->size = Vec2{2.0, 0.9};
  auto* g = gate.add<GrownUpGate>();
  g->url = std::move(url);
  g->hold_ = hold.get<BoxCollider>();
  g->fill_ = fill.get<Sprite>();
}

void GrownUpGate::onPress() {
  holding_ = hold_ && hold_->touches(engine().input().pointerWorld());
  held_ = 0;
}

void GrownUpGate::onRelease() {
  holding_ = false;
  held_ = 0;
}

void GrownUpGate::update() {
  // Sliding off the button breaks the hold as letting go does.
  if (holding_ && !(hold_ && hold_->touches(engine().input().pointerWorld()))) holding_ = false;
  held_ = holding_ ? held_ + engine().deltaTime() : 0;
  if (fill_) fill_->clip = Rect{0, 0, std::min(1.0, held_ / kHoldSeconds), 1};
  if (held_ + 1e-9 >= kHoldSeconds) {
    std::string link = url;
    close();
    engine().openLink(link);
  }
}

void GrownUpGate::BtnBack() { close(); }

void GrownUpGate::close() {
  holding_ = false;
  gameObject().destroy();
}

}  // namespace gloop
