// Nothing a scene has finished with stays on screen: what the scenes park off
// screen stays out of sight on every screen shape from a 4:3 tablet to a 21:9
// phone, and a one-shot spray is gone once its can has gone. The stored
// playthroughs are played as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "game/register.h"
#include "platform/parts.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "tools/scenario/runner.h"
#include "tools/scenario/scenario.h"

namespace gloop {
namespace {

struct Rest {
  Affine at;
  int frames = 0;
};

// The sprite's nearest point to the middle of the screen, in |x|.
double innerEdge(const Sprite& s) {
  Affine m = s.gameObject().worldMatrix();
  double lo = 1e9, hi = -1e9;
  for (Vec2 c : {Vec2{-0.5, -0.5}, Vec2{0.5, -0.5}, Vec2{0.5, 0.5}, Vec2{-0.5, 0.5}}) {
    double x = m.apply({c.x * s.size.x, c.y * s.size.y}).x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  if (lo <= 0 && hi >= 0) return 0;
  return std::min(std::abs(lo), std::abs(hi));
}

bool sameSpot(const Affine& a, const Affine& b) {
  return std::abs(a.tx - b.tx) < 1e-6 && std::abs(a.ty - b.ty) < 1e-6 && std::abs(a.a - b.a) < 1e-6 &&
         std::abs(a.d - b.d) < 1e-6;
}

// The widest view the camera gives between 4:3 and 21:9.
double widestView() {
  double widest = 0;
  for (double aspect : {4.0 / 3, 16.0 / 9, 2.0, 844.0 / 390, 2400.0 / 1080, 21.0 / 9}) {
    Camera cam;
    cam.resize(static_cast<int>(std::lround(1080 * aspect)), 1080);
    widest = std::max(widest, cam.halfWidth());
  }
  return widest;
}

Scenario stored(const std::filesystem::path& file) {
  std::ifstream in(file);
  return parseScenario(in);
}

SessionOptions builtAssets() {
  SessionOptions options;
  options.assetsDir = std::string(GLOOP_BINARY_DIR) + "/assets";
  return options;
}

// Every sprite that rests beyond the 16:9 edge for a second must lie wholly
// outside what the camera shows at each screen shape.
TEST(Leftovers, NothingParkedOffScreenShowsOnAnyScreenShape) {
  const double view = widestView();
  std::map<std::string, double> offenders;  // "scenario: object" -> inner edge
  namespace fs = std::filesystem;
  for (const char* folder : {"recipes", "finishing", "freezer"}) {
    for (const auto& entry :
         fs::directory_iterator(fs::path(GLOOP_SOURCE_DIR) / "tests/scenarios" / folder)) {
      if (entry.path().extension() != ".scenario") continue;
      Scenario scenario = stored(entry.path());
      std::map<const Sprite*, Rest> rests;
      const std::string tag = entry.path().stem().string();
      RunnerHooks hooks;
      hooks.frame = [&](GameSession& s) {
        std::map<const Sprite*, Rest> next;
        for (GameObject* o : s.engine().objects()) {
          if (!o->activeInHierarchy()) continue;
          const Sprite* sp = o->get<Sprite>();
          if (!sp || !sp->live() || sp->color.a * 255 < 0.5) continue;
          Affine m = o->worldMatrix();
          if (std::abs(m.tx) <= Camera::kMinHalfWidth) continue;  // meant to be seen
          Rest r{m, 1};
          if (auto it = rests.find(sp); it != rests.end() && sameSpot(it->second.at, m))
            r.frames = it->second.frames + 1;
          double edge = innerEdge(*sp);
          if (r.frames >= scenario.fps && edge < view) {
            auto& worst = offenders[tag + ": " + o->name()];
            worst = worst == 0 ? edge : std::min(worst, edge);
          }
          next[sp] = r;
        }
        rests = std::move(next);
      };
      std::ostringstream out;
      ScenarioRunner runner(scenario, builtAssets(), gloopGame(), out, hooks);
      EXPECT_EQ(runner.run(), 0) << tag;
    }
  }
  for (const auto& [what, edge] : offenders)
    ADD_FAILURE() << what << " rests with its inner edge at |x| = " << edge << ", inside the widest view "
                  << view;
}

// The air freshener's mist is drawn while the can sprays, and none of it is
// left hanging over the bowl once the can has left.
TEST(Leftovers, SprayIsGoneWithItsCan) {
  Scenario scenario =
      stored(std::filesystem::path(GLOOP_SOURCE_DIR) / "tests/scenarios/recipes/clearglue_play.scenario");
  DrawList list;
  list.setAtlas(nullptr, {}, 0);
  QuadBatch quads;
  std::size_t mistWhileSpraying = 0, mistAfterCan = 0;
  bool canGone = false;
  RunnerHooks hooks;
  hooks.frame = [&](GameSession& s) {
    GameObject* spray = s.engine().find("spray");
    GameObject* can = s.engine().find("AirFreshner");
    if (!spray || !can) return;
    list.build({spray}, quads);
    if (mistWhileSpraying > 0 && can->position().x > 6) canGone = true;  // it starts off stage too
    (canGone ? mistAfterCan : mistWhileSpraying) += quads.quads();
  };
  std::ostringstream out;
  ScenarioRunner runner(scenario, builtAssets(), gloopGame(), out, hooks);
  ASSERT_EQ(runner.run(), 0) << out.str();
  EXPECT_TRUE(canGone);
  EXPECT_GT(mistWhileSpraying, 0u);
  EXPECT_EQ(mistAfterCan, 0u);
}

}  // namespace
}  // namespace gloop
