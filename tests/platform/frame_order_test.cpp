// The documented order of one frame (platform/frame.h), seen from the scripts.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

std::vector<std::string>& steps() {
  static std::vector<std::string> s;
  return s;
}

class Stepper : public ScriptOf<Stepper> {
 public:
  static constexpr std::string_view kType = "Stepper";
  static void describe(Describe<Stepper>& d) {
    d.method("timer", &Stepper::timer).method("tweened", &Stepper::tweened);
  }
  void start() override { steps().push_back("start"); }
  void onPress() override { steps().push_back("press"); }
  void update() override {
    if (armed) steps().push_back("update");
  }
  void timer() { steps().push_back("delayed call"); }
  void tweened() { steps().push_back("tween done"); }
  void onTriggerEnter(GameObject&) override {
    steps().push_back("trigger");
    engine().loadScene("next");
    steps().push_back("load requested");
  }
  bool armed = false;
};

TEST(FrameOrder, PointerUpdatesTimersTweensTriggersThenTheLoad) {
  steps().clear();
  EngineFixture f;
  f.scripts.add<Stepper>();
  f.addScene("first", R"({"objects": [
      {"name": "Bowl", "pos": [0, 0], "collider": {"size": [1, 1], "trigger": true}, "scripts": [{"type": "Stepper"}]},
      {"name": "Item", "pos": [5, 0], "collider": {"size": [1, 1]}}]})");
  f.addScene("next", R"({"objects": []})");
  f.boot();
  f.frames(1);
  auto* s = f.object("Bowl").get<Stepper>();
  // Everything falls due in the same frame.
  f.engine->schedule(
      *s, 0, [s] { s->timer(); }, false);
  tween::MoveTo(f.object("Item"),
                {{"x", 0}, {"time", 0}, {"oncomplete", "tweened"}, {"oncompletetarget", &f.object("Bowl")}});
  s->armed = true;
  f.engine->input().pointerDown(0, {0, 0});
  f.frames(1);
  EXPECT_EQ(steps(), (std::vector<std::string>{"start", "press", "update", "delayed call", "tween done",
                                               "trigger", "load requested"}));
  EXPECT_EQ(f.engine->sceneName(), "next");
  EXPECT_TRUE(f.recorder.has("scene next"));
}

}  // namespace
}  // namespace gloop::testing
