// The tween system on the race's workload (tween_work.h), built natively and to
// wasm; race.mjs runs tween.js and GSAP on the same work. Per size it prints the
// start phase (requests and the first frame) and the update (the 59 frames after)
// in ns per tween, and the checksum of the objects' final state.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bare_engine.h"
#include "bench/tween_work.h"
#include "platform/engine.h"

namespace gloop {
namespace {

using namespace tweenwork;
using bench::BareEngine;
using bench::Clock;

double nsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

struct Result {
  double start, update, checksum;
};

Result run(BareEngine& e, TweenSystem& tweens, Clock& clock, const std::vector<GameObject*>& objects) {
  tweens.clear();
  for (size_t i = 0; i < objects.size(); ++i) place(*objects[i], static_cast<int>(i));
  const double n = 3.0 * static_cast<double>(objects.size());
  auto t0 = std::chrono::steady_clock::now();
  for (size_t i = 0; i < objects.size(); ++i) request(tweens, *objects[i], static_cast<int>(i));
  clock.now += kDt;
  tweens.step(kDt);
  double start = nsSince(t0) / n;
  t0 = std::chrono::steady_clock::now();
  for (int f = 1; f < kFrames; ++f) {
    clock.now += kDt;
    tweens.step(kDt);
  }
  double update = nsSince(t0) / n / (kFrames - 1);
  (void)e;
  return {start, update, checksum(objects)};
}

}  // namespace
}  // namespace gloop

int main(int argc, char** argv) {
  using namespace gloop;
  const char* label = argc > 1 ? argv[1] : "gloop";
  int reps = argc > 2 ? std::atoi(argv[2]) : 5;
  for (int n : {1000, 10000, 100000}) {
    BareEngine e;
    Clock clock;
    TweenSystem tweens(clock);
    std::vector<GameObject*> objects;
    for (int i = 0; i < n; ++i) objects.push_back(&e.engine.create("Item" + std::to_string(i)));
    run(e, tweens, clock, objects);  // warm-up
    std::vector<double> starts, updates;
    double sum = 0;
    for (int r = 0; r < reps; ++r) {
      Result res = run(e, tweens, clock, objects);
      starts.push_back(res.start);
      updates.push_back(res.update);
      sum = res.checksum;
    }
    std::sort(starts.begin(), starts.end());
    std::sort(updates.begin(), updates.end());
    std::printf("%s n=%d start_ns=%.2f/%.2f/%.2f update_ns=%.2f/%.2f/%.2f checksum=%.6f\n", label, n,
                starts.front(), starts[starts.size() / 2], starts.back(), updates.front(),
                updates[updates.size() / 2], updates.back(), sum);
  }
  return 0;
}
