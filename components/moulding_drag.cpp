// The shaping step: each drag frame of the scaler inside the mould's zone adds
// 0.005 to alpha; the 200th such frame finishes the mould.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "components/drag.h"
#include "components/game_manager.h"
#include "platform/engine.h"
#include "platform/parts.h"
#include "platform/scene_lookup.h"
#include "platform/tween/tween.h"

namespace gloop {

namespace {

// Shortest text that reads back as the same double (1.0000000000000007).
std::string exact(double v) {
  char buf[32];
#if defined(__EMSCRIPTEN__)
  // Emscripten's libc++ has no std::to_chars for double: the shortest %g that reads back.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
#else
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
#endif
}

}  // namespace

// What it needs of the moulding scene (the shaped slimes, the manager) the
// scripts that add it declare; it is also tried in scenes of its own.
void moulding_drag::describe(Describe<moulding_drag>& d) { describeSoundsAndArrow(d); }

void moulding_drag::moved(GameObject& item) {
  if (item.name() != "Scaler") return;
  Vec3 p = item.position();
  if (!(p.x > -0.76 && p.x < 1.6 && p.y > -2.84 && p.y < -1.08)) return;
  Engine& e = item.engine();
  alpha += 0.005;
  log("alpha " + exact(alpha));
  if (alpha <= 1) {
    int n = GameManager::of(*this).slimcount;
    tween::ScaleTo(lookup::object(e, lookup::twice(n)), {.x = alpha, .y = alpha, .ease = Ease::Linear});
    return;
  }
  item.remove(this);
  item.setLocalPosition({0.36, -1.84, 0});
  lookup::part<Sprite>(lookup::object(e, "Arrow")).hide();
  // Optional: shaping tried without the moulding scene's manager says so and plays on.
  GameObject* manager = lookup::optional(e, "Moulding");
  Script* script = manager ? dynamic_cast<Script*>(manager->getByType("moulding")) : nullptr;
  if (!script || !script->call("sendingaway"))
    log("moulding_drag: no \"moulding\" script on \"Moulding\" to finish the mould");
}

}  // namespace gloop
