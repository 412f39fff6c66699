#pragma once
// A running engine for tests: memory store, stand-in ads, headless host, and
// a recorder of everything the game reports. Step it at a fixed dt.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/stand_in_sdk.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/parts.h"
#include "platform/scene_library.h"
#include "platform/settings.h"
#include "platform/store/progress_store.h"
#include "platform/tween/tween.h"
#include "tests/support/layer.h"

namespace gloop::testing {

// Everything reported, one short line each: "scene mainmenu", "log initialize",
// "store level=1", "ad showBanner", "sdk initialised", "sound touch on", ...
class Recorder : public Listener {
 public:
  std::vector<std::string> lines;
  void onScene(std::string_view n) override { add("scene " + std::string(n)); }
  void onLog(std::string_view l) override { add("log " + std::string(l)); }
  void onStore(std::string_view k, int v) override {
    add("store " + std::string(k) + "=" + std::to_string(v));
  }
  void onAd(std::string_view o) override { add("ad " + std::string(o)); }
  void onSdk(std::string_view e, const std::vector<SdkField>&) override { add("sdk " + std::string(e)); }
  void onSound(const AudioSource& s, bool p) override {
    add("sound " + s.gameObject().name() + (p ? " on" : " off"));
  }
  void onParticles(const ParticleSystem& s, bool p) override {
    add("particles " + s.gameObject().name() + (p ? " on" : " off"));
  }
  void onOpen(std::string_view u) override { add("open " + std::string(u)); }
  void onQuit() override { add("quit"); }
  void onError(std::string_view t) override { add("error " + std::string(t)); }
  bool has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  int count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  // Lines that start with `prefix`, in order.
  std::vector<std::string> with(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  void clear() { lines.clear(); }

 private:
  void add(std::string l) { lines.push_back(std::move(l)); }
};

class EngineFixture {
 public:
  explicit EngineFixture(uint32_t seed = 1) : seed_(seed) {
    registerLayer(scripts);
    settings.set("bannerAdUnit", "test-banner");
    settings.setList("interstitialAdUnits", {"test-inter-1", "test-inter-2"});
    settings.set("storePackageId", "com.example.test");
    sdkEvents.add(&recorder);
    makeEngine();
  }

  // Adds a scene file's text; the first added scene is build index 0 unless a list is set.
  void addScene(const std::string& name, const std::string& json) {
    scenes.add(name, json, name + ".json");
    if (name != kProcessScene) build.push_back(name);
    scenes.setBuildList(build);
  }
  void boot(std::optional<std::string> scene = std::nullopt) { engine->boot(std::move(scene)); }
  // A new process on the same store.
  void relaunch() {
    engine.reset();
    makeEngine();
  }

  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->step(dt);
  }
  // Runs whole frames of `dt` until `s` seconds have passed (rounded to frames).
  void seconds(double s, double dt = 1.0 / 60) { frames(static_cast<int>(std::lround(s / dt)), dt); }

  GameObject& make(const std::string& name, GameObject* parent = nullptr) {
    return engine->create(name, parent);
  }
  GameObject& object(const std::string& name) {
    GameObject* o = engine->find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }

  void press(Vec2 p) {
    engine->input().pointerDown(0, p);
    frames(1);
  }
  void moveTo(Vec2 p) {
    engine->input().pointerMove(0, p);
    frames(1);
  }
  void release(Vec2 p) {
    engine->input().pointerUp(0, p);
    frames(1);
  }
  void tap(Vec2 p) {
    press(p);
    release(p);
  }

  HeadlessHost host;
  Settings settings;
  SceneLibrary scenes;
  std::vector<std::string> build;
  ScriptRegistry scripts;
  ProgressStore store;
  Broadcast sdkEvents;
  Recorder recorder;
  std::unique_ptr<StandInSdk> sdk;
  std::unique_ptr<SessionState> state;  // the run's game state, new for every run
  std::unique_ptr<Engine> engine;

 private:
  void makeEngine() {
    engine.reset();
    sdk = std::make_unique<StandInSdk>(sdkEvents, StandInSdk::Mode::Ready, true);
    state = makeLayerState();
    engine = std::make_unique<Engine>(
        EngineSetup{host, settings, store, *sdk, scripts, scenes, nullptr, seed_, state.get()});
    engine->events().add(&recorder);
  }
  uint32_t seed_;
};

inline void expectNear(Vec3 a, Vec3 b, double eps = 1e-6) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace gloop::testing
