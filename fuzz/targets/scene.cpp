// Scene files: parsed, checked and built, booted with the game's own scripts and
// its process scene, then played for a few frames of taps, drags and back
// presses on the scene's own objects. The engine must either run or stop with
// an error line; nothing may escape it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/targets/fuzz_entry.h"
#include "game/register.h"
#include "platform/ads/stand_in_sdk.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/parts.h"
#include "platform/scene_library.h"
#include "platform/settings.h"
#include "platform/store/progress_store.h"

using namespace gloop;

namespace {

struct World {
  ScriptRegistry scripts;
  Settings settings;
  std::string process;
  World() {
    registerGame(scripts);
    settings.set("bannerAdUnit", "fuzz-banner");
    settings.setList("interstitialAdUnits", {"fuzz-inter"});
    settings.set("storePackageId", "com.example.fuzz");
    std::ifstream in(std::filesystem::path(GLOOP_SOURCE_DIR) / "assets/scenes/process.json");
    std::stringstream s;
    s << in.rdbuf();
    process = s.str();
  }
};

const World& world() {
  static const World* w = new World;
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const World& w = world();
  SceneLibrary scenes;
  scenes.add("fuzz", std::string(fuzz::text(data, size)), "fuzz.json");
  scenes.add(std::string(kProcessScene), w.process, "process.json");
  scenes.setBuildList({"fuzz"});
  HeadlessHost host;
  ProgressStore store;
  store.onLog = [](std::string_view) {};
  Broadcast events;
  StandInSdk sdk(events, StandInSdk::Mode::Ready, true);
  Engine engine(EngineSetup{host, w.settings, store, sdk, w.scripts, scenes, nullptr, 1});
  engine.boot();

  constexpr double dt = 1.0 / 30;
  auto frames = [&](int n) {
    for (int i = 0; i < n && !engine.failed() && !engine.quitting(); ++i) engine.step(dt);
  };
  frames(2);
  // Where a child would touch: the scene's colliders and buttons, a few of them.
  std::vector<Vec2> spots{{0, 0}};
  for (GameObject* o : engine.objects()) {
    if (spots.size() >= 6) break;
    if (o->get<BoxCollider>() || o->get<TapButton>()) spots.push_back({o->position().x, o->position().y});
  }
  Input& in = engine.input();
  for (Vec2 p : spots) {
    in.pointerDown(0, p);
    frames(1);
    in.pointerUp(0, p);
    frames(1);
  }
  if (spots.size() > 1) {
    in.pointerDown(0, spots[1]);
    frames(1);
    for (int i = 1; i <= 4; ++i) {
      in.pointerMove(0, spots[1] + (Vec2{0, 0} - spots[1]) * (i / 4.0));
      frames(1);
    }
    in.pointerUp(0, {0, 0});
    frames(1);
  }
  in.keyDown(Key::Escape);
  frames(1);
  in.keyUp(Key::Escape);
  frames(10);
  return 0;
}
