#pragma once
// What the tween benchmarks stand on: an engine with nothing loaded (just a place
// for objects) and a clock for a tween system of its own (the workload has no
// callbacks).
#include <string_view>

#include "platform/ads/stand_in_sdk.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/engine.h"
#include "platform/scene_library.h"
#include "platform/script.h"
#include "platform/settings.h"
#include "platform/store/progress_store.h"
#include "platform/tween/tween.h"

namespace gloop::bench {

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

struct Clock final : TweenContext {
  double now = 0;
  double time() const override { return now; }
  void log(std::string_view) override {}
  void call(const Completion&) override {}
};

}  // namespace gloop::bench
