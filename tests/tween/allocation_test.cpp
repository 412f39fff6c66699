// A running frame of tweens allocates nothing: counted by replacing operator new.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/tween/tween_support.h"

// GCC takes the free() in the replaced delete for a mismatch with the replaced new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace gloop::testing {
namespace {

TEST_F(TweenTest, RunningFramesAllocateNothing) {
  GameObject& parent = f.make("Panel");
  parent.setEuler({0, 0, 30});
  for (int i = 0; i < 100; ++i) {
    GameObject& o = f.make("Item" + std::to_string(i), i % 3 == 0 ? &parent : nullptr);
    o.add<Finisher>();
    switch (i % 5) {
      case 0:
        tween::MoveTo(o, {{"y", -0.2}, {"time", 0.5}, {"looptype", "pingPong"}});
        break;
      case 1:
        tween::RotateTo(o, {{"z", -1080}, {"speed", 45}, {"looptype", "loop"}});
        break;
      case 2:
        tween::ScaleTo(o, {{"x", 1.1}, {"time", 0.5}, {"looptype", "pingpong"}});
        break;
      case 3:
        tween::PunchPosition(o, {{"y", 0.5}, {"looptype", "loop"}});
        break;
      default:
        tween::RotateBy(o, {{"z", -1080}, {"time", 10}, {"looptype", "loop"}});
        break;
    }
    // And one that ends, calls back and leaves the vector before the count starts.
    tween::ScaleTo(parent, {{"y", 2}, {"time", 0.5}, {"oncomplete", "done"}, {"oncompletetarget", &o}});
  }
  TweenSystem& tweens = f.engine->tweens();
  ASSERT_EQ(tweens.total(), 200);  // the parent's requests settle when they start
  for (int i = 0; i < 60; ++i) tweens.step(1.0 / 60);
  ASSERT_EQ(tweens.total(), 100);
  ASSERT_EQ(heard().size(), 1u);
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 600; ++i) tweens.step(1.0 / 60);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(tweens.total(), 100);
}

}  // namespace
}  // namespace gloop::testing
