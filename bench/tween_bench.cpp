// What tweens cost beside a plain loop doing the same work (tween_work.h): asking
// for them, starting them (the requests and the frame in which they take their
// start values), and running them; and a frame of the game's own endless shapes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bare_engine.h"
#include "bench/tween_work.h"
#include "platform/engine.h"
#include "platform/tween/tween.h"

namespace gloop {
namespace {

using namespace tweenwork;
using bench::BareEngine;
using bench::Clock;

struct Workload {
  explicit Workload(int n) {
    for (int i = 0; i < n; ++i) objects.push_back(&e.engine.create("Item" + std::to_string(i)));
    // Once through, so that the tween system has grown to the workload before timing.
    requestAll();
    frame();
    reset();
  }
  void reset() {
    tweens.clear();
    for (size_t i = 0; i < objects.size(); ++i) place(*objects[i], static_cast<int>(i));
  }
  void requestAll() {
    for (size_t i = 0; i < objects.size(); ++i) request(tweens, *objects[i], static_cast<int>(i));
  }
  void frame() {
    clock.now += kDt;
    tweens.step(kDt);
  }
  BareEngine e;
  std::vector<GameObject*> objects;
  Clock clock;
  TweenSystem tweens{clock};
};

void perTween(benchmark::State& state, size_t tweens) {
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(tweens) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TweenRequest(benchmark::State& state) {
  Workload w(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
    w.requestAll();
  }
  perTween(state, 3 * w.objects.size());
}

// What a request has to keep: the object, the operation and its arguments.
void BM_PlainRequest(benchmark::State& state) {
  Workload w(static_cast<int>(state.range(0)));
  std::vector<Plain> records;
  records.reserve(3 * w.objects.size());
  for (auto _ : state) {
    state.PauseTiming();
    w.reset();
    records.clear();
    state.ResumeTiming();
    for (size_t i = 0; i < w.objects.size(); ++i) {
      Shape s = shapeOf(static_cast<int>(i));
      GameObject* o = w.objects[i];
      records.push_back({o, 0, {}, {s.moveX, s.moveY, 0}, s.moveTime, 0});
      records.push_back({o, 1, {}, {0, 0, s.turnTo}, s.turnTime, 0});
      records.push_back({o, 2, {}, {s.swellTo, s.swellTo, 0}, s.swellTime, 0});
    }
    benchmark::DoNotOptimize(records.data());
  }
  perTween(state, 3 * w.objects.size());
}

void BM_TweenStart(benchmark::State& state) {
  Workload w(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
    w.requestAll();
    w.frame();
  }
  if (w.tweens.total() != static_cast<int>(3 * w.objects.size()))
    state.SkipWithError("not every tween started");
  perTween(state, 3 * w.objects.size());
}

void BM_PlainStart(benchmark::State& state) {
  Workload w(static_cast<int>(state.range(0)));
  std::vector<Plain> records;
  records.reserve(3 * w.objects.size());
  for (auto _ : state) {
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
    plainStart(records, w.objects);
  }
  perTween(state, 3 * w.objects.size());
}

// The 59 frames after the start, per tween and frame.
void BM_TweenUpdate(benchmark::State& state) {
  Workload w(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    w.reset();
    w.requestAll();
    w.frame();
    state.ResumeTiming();
    for (int f = 1; f < kFrames; ++f) w.frame();
  }
  perTween(state, 3 * w.objects.size() * (kFrames - 1));
}

void BM_PlainUpdate(benchmark::State& state) {
  Workload w(static_cast<int>(state.range(0)));
  std::vector<Plain> records;
  records.reserve(3 * w.objects.size());
  for (auto _ : state) {
    state.PauseTiming();
    w.reset();
    plainStart(records, w.objects);
    state.ResumeTiming();
    for (int f = 1; f < kFrames; ++f) plainStep(records);
  }
  perTween(state, 3 * w.objects.size() * (kFrames - 1));
}

// Floors and tween system side by side, alternating, at each size.
#define SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_PlainRequest) SIZES;
BENCHMARK(BM_TweenRequest) SIZES;
BENCHMARK(BM_PlainStart) SIZES;
BENCHMARK(BM_TweenStart) SIZES;
BENCHMARK(BM_PlainUpdate) SIZES;
BENCHMARK(BM_TweenUpdate) SIZES;
#undef SIZES

// The shapes the game uses, all endless so that every frame costs the same.
void addMixed(GameObject& o, int i) {
  switch (i % 5) {
    case 0:
      tween::MoveTo(o,
                    {.y = o.position().y - 0.2, .time = 0.5, .ease = Ease::OutSine, .loop = Loop::PingPong});
      break;
    case 1:
      tween::RotateTo(o, {.z = -1080, .speed = 45, .ease = Ease::Linear, .loop = Loop::Loop});
      break;
    case 2:
      tween::ScaleTo(o, {.x = 1.1, .y = 1.1, .time = 0.5, .ease = Ease::OutElastic, .loop = Loop::PingPong});
      break;
    case 3:
      tween::PunchPosition(o, {.y = 0.5, .time = 1, .loop = Loop::Loop});
      break;
    default:
      tween::RotateBy(o, {.z = -1080, .time = 10, .ease = Ease::Linear, .loop = Loop::Loop});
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
  tweens.step(kDt);  // every tween takes its start values
  if (tweens.total() != n) state.SkipWithError("not every tween is running");
  for (auto _ : state) tweens.step(kDt);
  if (tweens.total() != n) state.SkipWithError("a tween ended");
  perTween(state, static_cast<size_t>(n));
}
BENCHMARK(BM_TweenFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gloop
