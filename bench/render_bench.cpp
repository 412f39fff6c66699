// CPU cost of one frame of drawing: building the draw list from the engine's
// objects and handing it to the GPU layer (here a recorder, so it runs headless).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "components/game_manager.h"
#include "game/register.h"
#include "platform/ads/stand_in_sdk.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/engine.h"
#include "platform/parts.h"
#include "platform/render/renderer.h"
#include "platform/scene_library.h"
#include "platform/script.h"
#include "platform/settings.h"
#include "platform/store/progress_store.h"

namespace {

using namespace gloop;

// Takes the frame's vertices as a driver would (one copy), draws nothing.
class RecordingGpu : public Gpu {
 public:
  int createTexture(const Image&) override { return textures_++; }
  void clear(int, int, float, float, float) override {}
  void draw(const QuadBatch& batch, const Viewport&, const Projection&, const Viewport&) override {
    // assign keeps the vector's capacity, so once it has held the largest batch a call costs a
    // copy and no allocation.
    uploaded_.assign(batch.vertices().begin(), batch.vertices().end());
    // Adds up over the whole run; the reported drawCalls counter is taken from the renderer's
    // stats instead.
    drawCalls += batch.runs().size();
  }
  Image readPixels(int, int) override { return {}; }
  std::size_t drawCalls = 0;

 private:
  int textures_ = 0;
  std::vector<Vertex> uploaded_;
};

// Member order matters: the engine is built from the members above it, and since destruction runs
// in reverse it is gone before they are.
struct BusyScene {
  HeadlessHost host;
  Settings settings;
  ProgressStore store;
  Broadcast events;
  StandInSdk sdk{events, StandInSdk::Mode::Ready, true};
  ScriptRegistry scripts;
  SceneLibrary scenes;
  GameManager state;
  std::unique_ptr<Engine> engine;
  Atlas atlas;
  std::vector<Image> pages;

  BusyScene() {
    registerGame(scripts);
    scenes.add("busy", R"({"background": [0.9, 0.8, 1], "objects": []})", "busy.json");
    scenes.setBuildList({"busy"});
    engine = std::make_unique<Engine>(
        EngineSetup{host, settings, store, sdk, scripts, scenes, nullptr, 1, &state});
    engine->boot();
    atlas.addPage({"atlas.png", 1024, 1024});
    // Cells of 128 pixels, eight to a row, with 120 used: art13 is in column 5, row 1, so at (640,
    // 128).
    for (int i = 0; i < 32; ++i)
      atlas.addImage("art" + std::to_string(i), 0, (i % 8) * 128, (i / 8) * 128, 120, 120, {1.2, 1.2});
    Image page;
    page.w = page.h = 1024;
    page.rgba.assign(1024 * 1024 * 4, 255);
    pages.push_back(std::move(page));
    // 200 sprites, some nested, some clipped or scrolling, in mixed orders.
    GameObject* parent = nullptr;
    // Every tenth sprite is a root and the parent of the next nine. Index 0 is a root, so parent
    // is set before a child needs it. Positions and angles are local: s23 is placed at (-3.5, -2)
    // within s20, which is itself turned by 140 degrees.
    for (int i = 0; i < 200; ++i) {
      GameObject& o = engine->create("s" + std::to_string(i), i % 10 == 0 ? nullptr : parent);
      if (i % 10 == 0) parent = &o;
      o.setLocalPosition({(i % 20) * 0.5 - 5, (i / 20) * 0.5 - 2.5, 0});
      o.setLocalEuler({0, 0, i * 7.0});
      auto* s = o.add<Sprite>();
      s->image = "art" + std::to_string(i % 32);
      s->order = i % 7;
      s->size = {1.2, 1.2};
      s->color = {1, 1, 1, 0.9};
      // Clips 8 sprites (0, 25 .. 175) and the next line scrolls 5 (0, 40 .. 160); s0 alone has
      // both.
      if (i % 25 == 0) s->clip = Rect{0, 0, 0.6, 1};
      if (i % 40 == 0) s->textureOffset = {0.3, 0};
    }
    for (const char* preset : {"sparkle", "stream", "spray"}) {
      GameObject& o = engine->create(std::string("pt_") + preset);
      auto* p = o.add<ParticleSystem>();
      p->preset = preset;
      p->order = 10;
      p->play();
    }
    for (int i = 0; i < 20; ++i) engine->step(1.0 / 60);  // particles in full flow
  }
};

void BM_DrawFrame_200Sprites3Particles(benchmark::State& state) {
  BusyScene scene;
  RecordingGpu gpu;
  Renderer renderer(gpu);
  renderer.setAtlas(scene.atlas, scene.pages);
  renderer.resize(1920, 1080);
  for (auto _ : state) {
    // The engine is not stepped between draws, so each iteration draws the same frozen scene and
    // simulation stays out of the timing.
    renderer.draw(*scene.engine, &scene.sdk);
    // Makes the compiler assume memory is read here, so the vertex writes cannot be dropped as
    // unused.
    benchmark::ClobberMemory();
  }
  FrameStats st = renderer.stats();
  state.counters["quads"] = static_cast<double>(st.quads);
  state.counters["drawCalls"] = static_cast<double>(st.runs);
}
BENCHMARK(BM_DrawFrame_200Sprites3Particles)->Unit(benchmark::kMicrosecond);

}  // namespace
