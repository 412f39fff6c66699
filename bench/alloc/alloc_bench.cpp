// Heap allocations per steady frame of every scene, counted by replacing the
// global operator new. Each scene is started on its own, left to settle, then
// played with the pointer held and moving over whatever takes a press, while
// its tweens and particles run and the renderer builds every frame.
//   gloop-alloc-bench [--assets DIR] [--settle FRAMES] [--frames FRAMES] [--trace] [--check]
// --trace prints the call stack of each counted allocation (the first 20 a scene);
// --check exits with 1 when any steady frame allocated (a test runs it so).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/register.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/parts.h"
#include "platform/render/renderer.h"
#include "platform/session.h"
#include "platform/tween/tween.h"

namespace {

std::atomic<long> g_allocs{0};
std::atomic<bool> g_counting{false};
std::atomic<int> g_traceLeft{0};
thread_local bool t_inTrace = false;

void counted() {
  if (!g_counting.load(std::memory_order_relaxed)) return;
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (g_traceLeft.load(std::memory_order_relaxed) > 0 && !t_inTrace) {
    t_inTrace = true;
    g_traceLeft.fetch_sub(1);
    void* frames[24];
    int n = backtrace(frames, 24);
    static const char rule[] = "---- allocation\n";
    (void)!write(2, rule, sizeof rule - 1);
    backtrace_symbols_fd(frames + 1, n - 1, 2);
    t_inTrace = false;
  }
}

void* allocate(std::size_t n) {
  counted();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(std::size_t n, std::align_val_t a) {
  counted();
  std::size_t align = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace gloop;

// Takes the frame's vertices as a driver would, draws nothing.
class NullGpu : public Gpu {
 public:
  int createTexture(const Image&) override { return next_++; }
  void clear(int, int, float, float, float) override {}
  void draw(const QuadBatch& batch, const Viewport&, const Projection&, const Viewport&) override {
    quads_ += batch.quads();
  }
  Image readPixels(int, int) override { return {}; }

 private:
  int next_ = 0;
  std::size_t quads_ = 0;
};

// Somewhere the child would put a finger: the first live box that takes a press.
std::optional<Vec2> pressPoint(Engine& engine) {
  for (GameObject* o : engine.objects()) {
    if (!o->activeInHierarchy()) continue;
    auto* box = o->get<BoxCollider>();
    if (!box || !box->live()) continue;
    for (auto& c : o->components())
      if (c->live() && c->takesPress()) {
        Vec3 p = o->position();
        return Vec2{p.x + box->offset.x, p.y + box->offset.y};
      }
  }
  return std::nullopt;
}

struct SceneResult {
  std::string scene;
  int frames = 0;
  int framesWithAllocs = 0;
  long allocs = 0;
  bool held = false;
  int tweens = 0, particles = 0;  // running at the end
  std::string error;
};

SceneResult measure(const std::string& assets, const std::string& scene, int settle, int frames, bool trace) {
  SceneResult r;
  r.scene = scene;
  HeadlessHost host;
  SessionOptions options;
  options.assetsDir = assets;
  GameSession session(options, gloopGame(), host);
  NullGpu gpu;
  Renderer renderer(gpu);
  Atlas atlas = Atlas::load(assets + "/atlas.json");
  renderer.setAtlas(atlas, std::vector<Image>(atlas.pages().size()));
  renderer.resize(1280, 720);
  session.start(scene);
  Engine* engine = &session.engine();
  const double dt = 1.0 / 60;
  auto frame = [&] {
    engine->step(dt);
    renderer.build(*engine, &session.sdk());
  };
  for (int i = 0; i < settle; ++i) frame();
  auto at = pressPoint(*engine);
  r.held = at.has_value();
  Vec2 base = at.value_or(Vec2{0, 0});
  engine->input().pointerDown(0, base);
  // A little wiggle first, so a drag's first move is not counted as steady.
  for (int i = 0; i < 30; ++i) {
    engine->input().pointerMove(0, {base.x + 0.05 * std::sin(i * 0.3), base.y});
    frame();
  }
  if (engine->failed()) {
    r.error = engine->failure();
    return r;
  }
  g_traceLeft = trace ? 20 : 0;
  for (int i = 0; i < frames; ++i) {
    double t = i * dt;
    engine->input().pointerMove(0, {base.x + 0.05 * std::sin(t * 3), base.y + 0.05 * std::cos(t * 3)});
    long before = g_allocs.load();
    g_counting = true;
    frame();
    g_counting = false;
    long n = g_allocs.load() - before;
    r.allocs += n;
    r.framesWithAllocs += n > 0;
    ++r.frames;
    if (engine->sceneName() != scene) break;  // the scene moved on by itself
  }
  g_traceLeft = 0;
  for (GameObject* o : engine->objects()) {
    r.tweens += engine->tweens().count(*o);
    if (auto* p = o->get<ParticleSystem>(); p && p->playing() && o->activeInHierarchy()) ++r.particles;
  }
  if (engine->failed()) r.error = engine->failure();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets = GLOOP_BINARY_DIR "/assets";
  int settle = 240, frames = 300;
  bool trace = false, check = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc)
      assets = argv[++i];
    else if (a == "--settle" && i + 1 < argc)
      settle = std::atoi(argv[++i]);
    else if (a == "--frames" && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else if (a == "--trace")
      trace = true;
    else if (a == "--check")
      check = true;
    else {
      std::cerr << "usage: gloop-alloc-bench [--assets DIR] [--settle FRAMES] [--frames FRAMES] [--trace] "
                   "[--check]\n";
      return 2;
    }
  }
  try {
    // The counter must see what it is meant to count.
    g_counting = true;
    auto probe = std::make_unique<std::string>(100, 'x');
    g_counting = false;
    if (g_allocs.exchange(0) < 1) {
      std::cerr << "gloop-alloc-bench: the counting allocator is not in effect\n";
      return 1;
    }
    SceneLibrary scenes = SceneLibrary::fromFolder(assets + "/scenes");
    std::printf("%-16s %7s %8s %14s %10s %7s %9s\n", "scene", "frames", "allocs", "frames w/alloc",
                "per frame", "tweens", "particles");
    long total = 0;
    bool failed = false;
    for (int i = 0; auto name = scenes.nameAt(i); ++i) {
      SceneResult r = measure(assets, *name, settle, frames, trace);
      total += r.allocs;
      failed = failed || !r.error.empty();
      std::printf("%-16s %7d %8ld %14d %10.2f %7d %9d%s%s\n", r.scene.c_str(), r.frames, r.allocs,
                  r.framesWithAllocs, r.frames ? static_cast<double>(r.allocs) / r.frames : 0.0, r.tweens,
                  r.particles, r.held ? "" : "  (nothing to hold)",
                  r.error.empty() ? "" : ("  error: " + r.error).c_str());
    }
    std::printf("total %ld\n", total);
    if (failed) return 1;
    if (check && total > 0) return 1;
  } catch (const std::exception& e) {
    std::cerr << "gloop-alloc-bench: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
