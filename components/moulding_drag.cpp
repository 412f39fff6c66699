// The shaping step: each drag frame of the shaping tool inside the mould's zone
// adds 0.005 to alpha; the 200th such frame finishes the mould.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "components/drag.h"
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
  if (!shaping) return;
  Vec3 p = item.position();
  if (!(p.x > -0.76 && p.x < 1.6 && p.y > -2.84 && p.y < -1.08)) return;
  alpha += 0.005;
  log("alpha " + exact(alpha));
  if (alpha <= 1) {
    if (shaping->slime) tween::ScaleTo(*shaping->slime, {.x = alpha, .y = alpha, .ease = Ease::Linear});
    return;
  }
  std::function<void()> done = shaping->done;  // this drag is gone by the time it runs
  item.remove(this);
  item.setLocalPosition({0.36, -1.84, 0});
  arrow->hide();
  if (done) done();
}

}  // namespace gloop
