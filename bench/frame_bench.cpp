// The cost of one whole simulated frame of a busy scene: 200 sprites, 40 boxes
// (a few triggers), 100 running tweens, a held drag and the per-frame steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "game/demo/demo_scripts.h"
#include "platform/ads/stand_in_sdk.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/parts.h"
#include "platform/scene_library.h"
#include "platform/script.h"
#include "platform/settings.h"
#include "platform/store/progress_store.h"
#include "platform/tween/tween.h"

namespace {

using namespace gloop;

// An engine on an empty scene, for objects made in code.
struct EmptyScene {
  HeadlessHost host;
  Settings settings;
  SceneLibrary scenes;
  ScriptRegistry scripts;
  ProgressStore store;
  Broadcast events;
  StandInSdk sdk{events, StandInSdk::Mode::Ready, true};
  Engine engine{EngineSetup{host, settings, store, sdk, scripts, scenes, nullptr, 1}};
  EmptyScene() {
    scenes.add("empty", R"({"objects": []})", "empty.json");
    scenes.setBuildList({"empty"});
    engine.boot();
  }
};

void BM_SimulatedFrame(benchmark::State& state) {
  EmptyScene f;
  for (int i = 0; i < 200; ++i) {
    GameObject& o = f.engine.create("obj" + std::to_string(i));
    o.setPosition({(i % 20) * 0.5 - 5, (i / 20) * 0.5 - 2.5, 0});
    o.add<Sprite>()->order = i % 7;
    if (i % 5 == 0) {
      auto* box = o.add<BoxCollider>();
      box->size = {0.4, 0.4};
      box->trigger = i % 25 == 0;
    }
    if (i % 2 == 0)
      tween::MoveTo(o, {{"y", 2.5}, {"time", 2}, {"looptype", "pingPong"}, {"easetype", "easeOutSine"}});
  }
  GameObject& held = f.engine.create("held");
  held.add<BoxCollider>();
  held.add<demo::DemoDraggable>();
  f.engine.input().pointerDown(0, {0, 0});
  double t = 0;
  for (auto _ : state) {
    t += 1.0 / 60;
    f.engine.input().pointerMove(0, {std::sin(t) * 3, std::cos(t) * 2});
    f.engine.step(1.0 / 60);
  }
}
BENCHMARK(BM_SimulatedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
