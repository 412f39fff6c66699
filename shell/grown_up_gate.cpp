#include "shell/grown_up_gate.h"

#include <cmath>

#include "components/game_manager.h"
#include "platform/engine.h"
#include "platform/parts.h"
#include "platform/scene_lookup.h"
#include "shell/tap_blocker.h"

namespace gloop {

namespace {

constexpr std::string_view kGate = "GrownUpGate";
constexpr int kOrder = 300;  // over every panel of the game
// Sizes are the art's (100 px of SVG to a world unit).
constexpr Vec2 kKey{0.9, 0.84};

GameObject& part(Engine& e, GameObject& parent, std::string name, Vec2 at, std::string image, Vec2 size,
                 int order) {
  GameObject& o = e.create(std::move(name), &parent);
  o.setLocalPosition({at.x, at.y, 0});
  auto* s = o.add<Sprite>();
  s->image = std::move(image);
  s->size = size;
  s->order = order;
  s->show();
  return o;
}

void button(GameObject& o, GameObject& gate, std::string handler, Vec2 size, std::optional<int> arg = {}) {
  auto* b = o.add<TapButton>();
  b->handler = std::move(handler);
  b->target = &gate;
  b->size = size;
  b->arg = arg;
}

// Where key d sits: 1 to 5 on the top row, 6 to 9 and 0 below.
Vec2 keyAt(int d) {
  int i = d == 0 ? 9 : d - 1;
  return {-2.9 + 0.95 * (i % 5), i < 5 ? -1.3 : -2.2};
}

}  // namespace

void GrownUpGate::describe(Describe<GrownUpGate>& d) {
  d.method("BtnKey", &GrownUpGate::BtnKey)
      .method("BtnOk", &GrownUpGate::BtnOk)
      .method("BtnBack", &GrownUpGate::BtnBack);
}

void GrownUpGate::open(Engine& e, std::string url) {
  // Dynamic: the gate is no scene's; it is made here, on its first opening.
  if (GameObject* existing = lookup::dynamic(e, kGate)) {
    if (auto* g = existing->get<GrownUpGate>()) {
      g->url = std::move(url);
      return;
    }
  }
  // Drawn apart from the scripts' own numbers, so the scene plays on as before.
  int first = 0, second = 0;
  int& asked = GameManager::of(e).gateAsked;
  do {
    first = 11 + std::min(8, static_cast<int>(std::floor(e.decorRandom01() * 9)));
    second = 2 + std::min(7, static_cast<int>(std::floor(e.decorRandom01() * 8)));
  } while (first * 100 + second == asked);
  asked = first * 100 + second;

  GameObject& gate = e.create(std::string(kGate));
  // The dim's art is as large as a 21:9 or a 4:3 screen shows, and bleeds to its edges.
  GameObject& dim = part(e, gate, "GateDim", {0, 0}, "dlg_dim", {14.4, 8.4}, kOrder);
  dim.get<Sprite>()->bleed = true;
  dim.add<BoxCollider>()->size = {14, 8};
  dim.add<TapBlocker>();
  GameObject& panel = part(e, gate, "GatePanel", {0, 0}, "gate_panel", {7.6, 5.8}, kOrder + 1);
  auto* g = gate.add<GrownUpGate>();
  GameObject& ask = e.create("GateAsk", &gate);
  g->ask_ = &ask;
  part(e, ask, "GateFirst", {-1.75, 0.5}, "gate_word" + std::to_string(first), {2.6, 0.7}, kOrder + 2);
  part(e, ask, "GatePlus", {0, 0.5}, "gate_word_plus", {1.2, 0.7}, kOrder + 2);
  part(e, ask, "GateSecond", {1.75, 0.5}, "gate_word" + std::to_string(second), {2.6, 0.7}, kOrder + 2);
  for (size_t i = 0; i < kAnswerDigits; ++i) {
    std::string n = std::to_string(i + 1);
    Vec2 at{-0.45 + 0.9 * static_cast<double>(i), -0.3};
    part(e, ask, "GateSlot" + n, at, "gate_slot", {0.8, 0.84}, kOrder + 2);
    GameObject& digit = part(e, ask, "GateTyped" + n, at, "gate_digit0", {0.6, 0.76}, kOrder + 3);
    digit.get<Sprite>()->hide();
    g->typed_[i] = digit.get<Sprite>();
  }
  for (int d = 0; d <= 9; ++d) {
    GameObject& key = part(e, ask, "GateKey" + std::to_string(d), keyAt(d), "gate_key" + std::to_string(d),
                           kKey, kOrder + 2);
    button(key, gate, "BtnKey", kKey, d);
  }
  GameObject& ok = part(e, ask, "GateOk", {2.05, -1.3}, "gate_key_ok", kKey, kOrder + 2);
  button(ok, gate, "BtnOk", kKey);
  GameObject& back = part(e, gate, "GateBack", {2.55, -2.2}, "dlg_gate_back", {2.0, 0.9}, kOrder + 2);
  button(back, gate, "BtnBack", Vec2{2.0, 0.9});
  // Said instead of the question when the link cannot open here.
  GameObject& note = part(e, gate, "GateCannotOpen", {0, 0}, "gate_cannot_open", {7.6, 5.8}, kOrder + 1);
  note.setActive(false);
  g->panel_ = &panel;
  g->note_ = &note;
  g->url = std::move(url);
  g->first = first;
  g->second = second;
  e.log("grown-up gate: asks " + std::to_string(first) + " plus " + std::to_string(second));
}

void GrownUpGate::BtnKey(int digit) {
  double now = engine().time();
  bool drummed = lastKeyAt_ >= 0 && now - lastKeyAt_ < kMashSeconds;
  lastKeyAt_ = now;
  if (drummed) return wrong("keys tapped too fast");
  if (typed.size() >= kAnswerDigits) return wrong("too many digits");
  typed += static_cast<char>('0' + digit);
  if (Sprite* s = typed_[typed.size() - 1]) {
    s->image = "gate_digit" + std::to_string(digit);
    s->show();
  }
}

void GrownUpGate::BtnOk() {
  if (typed != std::to_string(first + second)) return wrong("wrong answer");
  log("grown-up gate: passed");
  std::string link = url;
  if (engine().openLink(link)) return close();
  // Nothing here opens it: say so, and leave only Back.
  log("grown-up gate: the link could not be opened here");
  if (ask_) ask_->setActive(false);
  if (panel_) panel_->setActive(false);
  if (note_) note_->setActive(true);
}

void GrownUpGate::BtnBack() { close(); }

void GrownUpGate::wrong(const std::string& why) {
  log("grown-up gate: " + why + ", closed");
  close();
}

void GrownUpGate::close() { gameObject().destroy(); }

}  // namespace gloop
