#pragma once
// Scripts that receive tween callbacks, and a fixture with a fresh engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {

// Every callback any test script received, as "object: method" in order.
inline std::vector<std::string>& heard() {
  static std::vector<std::string> h;
  return h;
}

class Finisher : public ScriptOf<Finisher> {
 public:
  static constexpr std::string_view kType = "TweenFinisher";
  static void describe(Describe<Finisher>& d) {
    d.method("done", &Finisher::done).method("again", &Finisher::again).method("halt", &Finisher::halt);
  }
  void done() { note("done"); }
  // Chains a second move from the callback.
  void again() {
    note("again");
    tween::MoveTo(gameObject(), {{"x", 10}, {"time", 0.5}, {"easetype", "linear"}});
  }
  // Stops everything on its object from the callback.
  void halt() {
    note("halt");
    tween::Stop(gameObject());
  }
  void note(const std::string& m) {
    heard().push_back(gameObject().name() + ": " + m);
    frames.push_back(engine().frameCount());
  }
  std::vector<uint64_t> frames;
};

// Has "done" too, under another class.
class Echo : public ScriptOf<Echo> {
 public:
  static constexpr std::string_view kType = "TweenEcho";
  static void describe(Describe<Echo>& d) { d.method("done", &Echo::done); }
  void done() { heard().push_back(gameObject().name() + ": done (2)"); }
};

// Has no tween methods at all.
class Bystander : public ScriptOf<Bystander> {
 public:
  static constexpr std::string_view kType = "TweenBystander";
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { heard().clear(); }
  TweenSystem& tweens() { return f.engine->tweens(); }
  // A frame is 1/60 s unless told.
  void run(double seconds) { f.seconds(seconds); }
  std::vector<std::string> tweenLogs() const { return f.recorder.with("log tween"); }

  EngineFixture f;
};

}  // namespace gloop::testing
