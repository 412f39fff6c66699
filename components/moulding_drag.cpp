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

void moulding_drag::moved(GameObject& item) {
  if (item.name() != "Scaler") return;
  Vec3 p = item.position();
  if (!(p.x > -0.76 && p.x < 1.6 && p.y > -2.84 && p.y < -1.08)) return;
  Engine& e = item.engine();
  alpha += 0.005;
  log("alpha " + exact(alpha));
  if (alpha <= 1) {
    std::string n = std::to_string(GameManager::of(*this).slimcount);
    if (GameObject* shaped = e.find(n + n))
      tween::ScaleTo(*shaped, {.x = alpha, .y = alpha, .ease = Ease::Linear});
    else
      log("moulding_drag: no shaped slime \"" + n + n + "\" in this scene");
    return;
  }
  item.remove(this);
  item.setLocalPosition({0.36, -1.84, 0});
  if (GameObject* arrow = e.find("Arrow"))
    if (auto* s = arrow->get<Sprite>()) s->hide();
  GameObject* manager = e.find("Moulding");
  Script* script = manager ? dynamic_cast<Script*>(manager->getByType("moulding")) : nullptr;
  if (!script || !script->call("sendingaway"))
    log("moulding_drag: no \"moulding\" script on \"Moulding\" to finish the mould");
}

}  // namespace gloop
