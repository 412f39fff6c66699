// Cost of one frame of tweens: many endless tweens of mixed kinds on their own
// objects (some under a parent, so that world-space moves pay for the hierarchy).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/ads/stand_in_sdk.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/engine.h"
#include "platform/scene_library.h"
#include "platform/script.h"
#include "platform/settings.h"
#include "platform/store/progress_store.h"
#include "platform/tween/tween.h"

namespace gloop {
namespace {

// An engine with nothing loaded: just a place for objects.
struct BareEngine {
  HeadlessHost host;
  Settings settings;
  SceneLibrary scenes;
  ScriptRegistry scripts;
  ProgressStore store;
  Broadcast events;
  StandInSdk sdk{events, StandInSdk::Mode::Never, true};
  Engine engine{EngineSetup{host, settings, store, sdk, scripts, scenes, nullptr, 1}};
};

// The shapes the game uses, all endless so that every frame costs the same.
void addMixed(GameObject& o, int i) {
  switch (i % 5) {
    case 0:
      tween::MoveTo(o, {{"y", o.position().y - 0.2},
                        {"time", 0.5},
                        {"easetype", "easeOutSine"},
                        {"looptype", "pingPong"}});
      break;
    case 1:
      tween::RotateTo(o, {{"z", -1080}, {"speed", 45}, {"easetype", "linear"}, {"looptype", "loop"}});
      break;
    case 2:
      tween::ScaleTo(
          o,
          {{"x", 1.1}, {"y", 1.1}, {"time", 0.5}, {"easetype", "easeOutElastic"}, {"looptype", "pingpong"}});
      break;
    case 3:
      tween::PunchPosition(o, {{"y", 0.5}, {"time", 1}, {"looptype", "loop"}});
      break;
    default:
      tween::RotateBy(o, {{"z", -1080}, {"time", 10}, {"easetype", "linear"}, {"looptype", "loop"}});
      break;
  }
}

void BM_TweenFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BareEngine e;
  GameObject* parent = nullptr;
  for (int i = 0; i < n; ++i) {
    if (i % 10 == 0) {
      parent = &e.engine.create("Panel" + std::to_string(i));
      parent->setPosition({1, 0.5, 0});
      parent->setEuler({0, 0, 15});
    }
    GameObject& o = e.engine.create("Item" + std::to_string(i), i % 4 == 0 ? parent : nullptr);
    o.setPosition({i * 0.001, 1, 0});
    addMixed(o, i);
  }
  TweenSystem& tweens = e.engine.tweens();
  tweens.step(1.0 / 60);  // every tween takes its start values
  if (tweens.total() != n) state.SkipWithError("not every tween is running");

  double ns = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    tweens.step(1.0 / 60);
    ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  }
  if (tweens.total() != n) state.SkipWithError("a tween ended");
  double frames = static_cast<double>(state.iterations());
  state.counters["tweens"] = n;
  state.counters["ns_per_frame"] = ns / frames;
  state.counters["ns_per_tween"] = ns / frames / n;
}
BENCHMARK(BM_TweenFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Requests: parsing the table and the same-operation check, then a frame to start them.
void BM_TweenRequests(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BareEngine e;
  std::vector<GameObject*> objects;
  for (int i = 0; i < n; ++i) objects.push_back(&e.engine.create("Item" + std::to_string(i)));
  double ns = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) addMixed(*objects[i], i);
    e.engine.tweens().step(1.0 / 60);
    ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    e.engine.tweens().clear();
    state.ResumeTiming();
  }
  state.counters["ns_per_request"] = ns / static_cast<double>(state.iterations()) / n;
}
BENCHMARK(BM_TweenRequests)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gloop
