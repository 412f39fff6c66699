// The desktop's presents keep to the display's rate with or without vsync, on a
// made-up clock: what is counted is presents, not time taken.
#include "platform/backend/sdl/present_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace gloop {
namespace {

using Clock = PresentPacer::Clock;
using std::chrono::duration_cast;
using std::chrono::microseconds;

Clock::duration seconds(double s) { return duration_cast<Clock::duration>(std::chrono::duration<double>(s)); }

// One window's loop: each frame takes `work`, then waits for the pacer, then
// presents. With `vblank` set, the swap also blocks until the display's next
// refresh, as vsync does. Returns the times presents returned, over `length`.
std::vector<Clock::time_point> play(int reportedHz, double work, double length, double vblank = 0,
                                    double stallAt = -1, double stall = 0) {
  PresentPacer pacer(reportedHz);
  Clock::time_point start{}, t = start;
  std::vector<Clock::time_point> presents;
  while (t - start < seconds(length)) {
    t += seconds(work);
    if (stallAt >= 0 && t - start >= seconds(stallAt) && stall > 0) {
      t += seconds(stall);
      stall = 0;
    }
    t = pacer.due(t);
    if (vblank > 0) {
      auto n = (t - start) / seconds(vblank) + 1;
      t = start + n * seconds(vblank);
    }
    presents.push_back(t);
    pacer.presented(t);
  }
  return presents;
}

TEST(PresentPacer, WithoutVsyncAnIdleSceneKeepsToTheDisplaysRate) {
  struct Case {
    int reportedHz;
    double work;  // seconds a frame takes to draw
    double expectedHz;
  } cases[] = {
      {60, 0.0005, 60},   {60, 0.010, 60}, {0, 0.0005, 60},  // unknown: 60
      {144, 0.0005, 144}, {30, 0.001, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reportedHz << " Hz reported, " << c.work << " s of work");
    auto presents = play(c.reportedHz, c.work, 10.0);
    double fps = static_cast<double>(presents.size()) / 10.0;
    EXPECT_GE(fps, c.expectedHz * 0.99);  // not slower than the display
    EXPECT_LE(fps, c.expectedHz * 1.03);  // and never much faster
  }
}

TEST(PresentPacer, AFrameSlowerThanTheDisplayIsNotHeldBack) {
  auto presents = play(60, 0.025, 10.0);
  EXPECT_NEAR(static_cast<double>(presents.size()) / 10.0, 40.0, 0.5);
}

TEST(PresentPacer, WithVsyncNoRefreshIsMissed) {
  // Whole-hertz reports of displays a little faster or slower than them.
  for (double actualHz : {59.94, 60.0, 60.4, 143.9}) {
    SCOPED_TRACE(actualHz);
    int reported = actualHz > 100 ? 144 : 60;
    for (double work : {0.0005, 0.006}) {
      auto presents = play(reported, work, 20.0, 1.0 / actualHz);
      for (size_t i = 1; i < presents.size(); ++i)
        ASSERT_LT(presents[i] - presents[i - 1], seconds(1.5 / actualHz)) << "frame " << i;
    }
  }
}

TEST(PresentPacer, AStallIsNotMadeUpByABurst) {
  auto presents = play(60, 0.001, 3.0, 0, 1.0, 0.5);
  PresentPacer pacer(60);
  for (size_t i = 1; i < presents.size(); ++i)
    ASSERT_GE(presents[i] - presents[i - 1], pacer.period() / 2) << "frame " << i;
  // After the stall the rate is the display's again, with nothing made up.
  EXPECT_NEAR(static_cast<double>(presents.size()), 2.5 * 60 * PresentPacer::kHeadroom, 3);
}

}  // namespace
}  // namespace gloop
