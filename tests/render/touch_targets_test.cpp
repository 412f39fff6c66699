// On the smallest landscape phone (844x390 CSS px) every button and every
// draggable item of every scene is at least 48 CSS px (about 9 mm) across both
// ways, as the stored playthroughs meet it: its hit area is measured by
// probing it along its axes through its centre, and its largest size counts
// (a button growing in or an item swelling is measured at its full size).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "game/register.h"
#include "platform/parts.h"
#include "platform/render/camera.h"
#include "tools/scenario/runner.h"
#include "tools/scenario/scenario.h"

namespace gloop {
namespace {

constexpr double kFingerCssPx = 48;

// How far the hit test holds along the line from `centre` in direction `dir`
// (world units, both ways), probed in 0.005 unit steps.
double reach(const std::function<bool(Vec2)>& hit, Vec2 centre, Vec2 dir) {
  double total = 0;
  for (double sign : {1.0, -1.0}) {
    double t = 0;
    while (t < 8 && hit(centre + dir * (sign * (t + 0.005)))) t += 0.005;
    total += t;
  }
  return total;
}

// The hit test of what takes a finger on this object, or none.
std::function<bool(Vec2)> fingerTarget(const GameObject& o) {
  bool takes = false;
  for (const auto& c : o.components())
    if (c->live() && c->takesPress() && c->typeName() != "TapBlocker") takes = true;
  if (!takes) return {};
  const auto* button = o.get<TapButton>();
  if (button && button->live()) return [button](Vec2 w) { return button->hit(w); };
  const auto* box = o.get<BoxCollider>();
  if (box && box->live()) return [box](Vec2 w) { return box->touches(w); };
  return {};
}

TEST(TouchTargets, EveryButtonAndDraggableItemTakesAFingerOnThePhone) {
  Camera phone;
  phone.resize(844, 390);
  const double cssPerUnit = phone.pixelsPerUnit();
  std::map<std::string, std::pair<double, double>> largest;  // "scene object" -> CSS px
  int seen = 0;
  namespace fs = std::filesystem;
  for (const char* folder : {"shell", "recipes", "freezer", "finishing"}) {
    for (const auto& entry :
         fs::directory_iterator(fs::path(GLOOP_SOURCE_DIR) / "tests/scenarios" / folder)) {
      if (entry.path().extension() != ".scenario") continue;
      std::ifstream in(entry.path());
      Scenario scenario = parseScenario(in);
      RunnerHooks hooks;
      hooks.frame = [&](GameSession& s) {
        Engine& e = s.engine();
        if (e.frameCount() % 10 != 0) return;  // often enough to meet every item
        for (GameObject* o : e.objects()) {
          if (!o->activeInHierarchy()) continue;
          auto hit = fingerTarget(*o);
          if (!hit) continue;
          Affine m = o->worldMatrix();
          if (m.a * m.d - m.b * m.c == 0) continue;  // shrunk to nothing, before its entrance
          const BoxCollider* box = o->get<BoxCollider>();
          Vec2 centre = box ? m.apply(box->offset) : m.apply({0, 0});
          double ux = std::hypot(m.a, m.b), uy = std::hypot(m.c, m.d);
          Vec2 ax = ux > 0 ? Vec2{m.a / ux, m.b / ux} : Vec2{1, 0};
          Vec2 ay = uy > 0 ? Vec2{m.c / uy, m.d / uy} : Vec2{0, 1};
          double w = reach(hit, centre, ax) * cssPerUnit, h = reach(hit, centre, ay) * cssPerUnit;
          ++seen;
          auto& [lw, lh] = largest[e.sceneName() + " " + o->name()];
          lw = std::max(lw, w);
          lh = std::max(lh, h);
        }
      };
      std::ostringstream out;
      SessionOptions options;
      options.assetsDir = std::string(GLOOP_BINARY_DIR) + "/assets";
      ScenarioRunner runner(scenario, options, gloopGame(), out, hooks);
      runner.run();
    }
  }
  EXPECT_GT(seen, 100);
  for (const auto& [what, size] : largest)
    if (size.first < kFingerCssPx - 0.5 || size.second < kFingerCssPx - 0.5)
      ADD_FAILURE() << what << " takes a finger only " << std::lround(size.first) << "x"
                    << std::lround(size.second) << " px";
}

}  // namespace
}  // namespace gloop
