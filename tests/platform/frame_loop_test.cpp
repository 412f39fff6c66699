// The frame loop every way of running the game shares: each frame takes the
// backend's events, then its clock, steps, and presents; it ends on a closed
// window, a quit or a halted run, and never on a fault the run plays on through.
#include "platform/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene_lookup.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

std::vector<std::string>& steps() {
  static std::vector<std::string> log;
  return log;
}

// On its third update it does what `how` says: meets a missing object (a fault
// the run plays on through), breaks (the run halts) or asks the game to quit.
class Ender : public ScriptOf<Ender> {
 public:
  static constexpr std::string_view kType = "Ender";
  static void describe(Describe<Ender>& d) { d.field("how", &Ender::how); }
  void update() override {
    steps().push_back("step");
    if (++updates != 3) return;
    if (how == "fault") lookup::object(*this, "Ghost");
    if (how == "break") throw std::logic_error("broken on purpose");
    if (how == "quit") engine().quit();
  }
  std::string how;
  int updates = 0;
};

// Closes the window at frame `closeAt`, holds the frames before `holdUntil`.
struct Backend : FrameBackend {
  int frame = 0, closeAt = 10, holdUntil = 0, presents = 0;
  FrameEvents events() override {
    steps().push_back("events");
    ++frame;
    return {.closed = frame >= closeAt, .hold = frame < holdUntil};
  }
  double clock() override {
    steps().push_back("clock");
    return 0.25;
  }
  void present(double dt) override {
    EXPECT_EQ(dt, 0.25);
    steps().push_back("present");
    ++presents;
  }
};

struct Booted {
  explicit Booted(const std::string& how) {
    f.scripts.add<Ender>();
    f.addScene("pond",
               R"({"objects": [{"name": "E", "scripts": [{"type": "Ender", "how": ")" + how + R"("}]}]})");
    f.boot();
    steps().clear();
  }
  EngineFixture f;
};

TEST(FrameLoop, EachFrameTakesEventsThenTheClockStepsAndPresents) {
  Booted b("none");
  Backend backend;
  backend.closeAt = 3;
  EXPECT_EQ(runFrames(*b.f.engine, backend), FrameEnd::closed);
  EXPECT_EQ(steps(), (std::vector<std::string>{"events", "clock", "step", "present", "events", "clock",
                                               "step", "present", "events"}));
  EXPECT_DOUBLE_EQ(b.f.engine->time(), 0.5);
}

TEST(FrameLoop, EndsOnAQuitOrAHaltedRunButPlaysOnThroughAFault) {
  struct Case {
    const char* how;
    FrameEnd end;
    int presents;  // the frame that ends the run is not presented
  };
  for (const Case& c : {Case{"none", FrameEnd::closed, 9}, Case{"fault", FrameEnd::closed, 9},
                        Case{"quit", FrameEnd::quit, 2}, Case{"break", FrameEnd::halted, 2}}) {
    SCOPED_TRACE(c.how);
    Booted b(c.how);
    Backend backend;
    EXPECT_EQ(runFrames(*b.f.engine, backend), c.end);
    EXPECT_EQ(backend.presents, c.presents);
    EXPECT_EQ(b.f.engine->failed(), std::string(c.how) == "fault" || std::string(c.how) == "break");
  }
}

TEST(FrameLoop, AHeldFrameIsPresentedWithoutAStep) {
  Booted b("none");
  Backend backend;
  backend.holdUntil = 5;  // frames 1-4 wait
  backend.closeAt = 7;
  EXPECT_EQ(runFrames(*b.f.engine, backend), FrameEnd::closed);
  EXPECT_EQ(backend.presents, 6);
  EXPECT_DOUBLE_EQ(b.f.engine->time(), 0.5);  // frames 5 and 6
}

TEST(FrameLoop, RealTimeIsClampedToOneSlowFrame) {
  RealClock clock;
  struct Tick {
    double now, dt;
  };
  // The first tick has no last one; a clock that goes back gives 0; a stall gives at most kMaxFrame.
  for (Tick t : {Tick{5.0, RealClock::kFirstFrame}, Tick{5.02, 0.02}, Tick{5.01, 0.0},
                 Tick{9.0, RealClock::kMaxFrame}, Tick{9.05, 0.05}})
    EXPECT_NEAR(clock.tick(t.now), t.dt, 1e-12) << t.now;
  clock.restart();
  EXPECT_EQ(clock.tick(60.0), RealClock::kFirstFrame);
  EXPECT_NEAR(clock.tick(60.01), 0.01, 1e-12);
}

}  // namespace
}  // namespace gloop::testing
