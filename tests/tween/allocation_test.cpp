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

namespace gloop::testing {
namespace {

// Counts its callbacks without allocating.
class Tally : public ScriptOf<Tally> {
 public:
  static constexpr std::string_view kType = "TweenTally";
  void done() { ++calls; }
  int calls = 0;
};

TEST_F(TweenTest, StartingReplacingAndFinishingTweensAllocateNothingOnceWarm) {
  std::vector<GameObject*> items;
  std::vector<Tally*> tallies;
  for (int i = 0; i < 100; ++i) {
    items.push_back(&f.make("Item" + std::to_string(i)));
    tallies.push_back(items.back()->add<Tally>());
  }
  TweenSystem& tweens = f.engine->tweens();
  auto round = [&](double x) {
    for (size_t i = 0; i < items.size(); ++i) {
      GameObject& o = *items[i];
      tween::MoveTo(o,
                    {.x = x, .time = 0.25, .ease = Ease::OutQuad, .then = then(*tallies[i], &Tally::done)});
      tween::ScaleTo(o, {.x = 2, .y = 2, .time = 0.25, .delay = 0.1, .ease = Ease::Linear});
      tween::RotateTo(o, {.z = 90, .speed = 360, .then = then(*tallies[i], &Tally::done)});
    }
    for (int frame = 0; frame < 6; ++frame) tweens.step(1.0 / 60);
    // A different move replaces the running one, which never calls back.
    for (size_t i = 0; i < items.size(); ++i)
      tween::MoveTo(*items[i], {.x = -x, .time = 0.25, .then = then(*tallies[i], &Tally::done)});
    for (int frame = 0; frame < 30; ++frame) tweens.step(1.0 / 60);
  };
  round(1);  // the tween system grows to what a round needs
  ASSERT_EQ(tweens.total(), 0);
  ASSERT_EQ(tallies[0]->calls, 2);
  g_allocations = 0;
  g_counting = true;
  round(2);
  round(3);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(tweens.total(), 0);
  EXPECT_EQ(tallies[0]->calls, 6);
  EXPECT_NEAR(items[0]->position().x, -3, 1e-12);
}

}  // namespace
}  // namespace gloop::testing
