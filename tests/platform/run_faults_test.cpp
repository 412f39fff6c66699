// A script step that meets an object its scene lacks: reported once, that step
// skipped, the run goes on, and the run counts as failed.
#include <gtest/gtest.h>

#include "platform/scene_lookup.h"
#include "probe_scripts.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

// Looks for "Ghost" at the step its `at` names, and says when it got past it.
class Seeker : public ScriptOf<Seeker> {
 public:
  static constexpr std::string_view kType = "Seeker";
  static void describe(Describe<Seeker>& d) {
    d.method("tapped", &Seeker::tapped).method("later", &Seeker::later).field("at", &Seeker::at);
  }
  void start() override {
    if (at == "delayed") {
      invoke(&Seeker::later, 0.1);
      invoke(&Seeker::later, 0.2);
    }
    if (at == "tween")
      tween::MoveTo(gameObject(), {.x = 1, .time = 0.1, .then = then(*this, &Seeker::later)});
    seek("start");
  }
  void update() override { seek("update"); }
  void onTriggerEnter(GameObject&) override { seek("trigger"); }
  void tapped() { seek("press"); }
  void later() { seek(at); }

  std::string at;

 private:
  void seek(const std::string& step) {
    if (step != at) return;
    calls().push_back(step);
    lookup::object(*this, "Ghost");
    calls().push_back("past " + step);
  }
};

// Counts its updates: the rest of the scene plays on.
class Ticker : public ScriptOf<Ticker> {
 public:
  static constexpr std::string_view kType = "Ticker";
  void update() override { ++ticks; }
  int ticks = 0;
};

struct Boundary {
  const char* at;
  int meets;  // how many times the step meets the missing object in the run
};

TEST(RunFaults, AMissingObjectSkipsOnlyThatStepIsReportedOnceAndTheRunGoesOn) {
  const Boundary cases[] = {{"start", 1},   {"update", 32}, {"press", 2},
                            {"delayed", 2}, {"tween", 1},   {"trigger", 1}};
  for (const Boundary& c : cases) {
    SCOPED_TRACE(c.at);
    EngineFixture f;
    f.scripts.add<Seeker>();
    f.scripts.add<Ticker>();
    f.addScene("pond", std::string(R"({"objects": [
      {"name": "Seeker", "pos": [0, 0], "collider": {"size": [1, 1], "trigger": true},
       "button": {"handler": "tapped"}, "scripts": [{"type": "Seeker", "at": ")") +
                           c.at + R"("}]},
      {"name": "Duck", "pos": [5, 0], "collider": {"size": [1, 1]}},
      {"name": "Clock", "scripts": [{"type": "Ticker"}]}]})");
    calls().clear();
    f.boot();
    ASSERT_FALSE(f.engine->failed()) << f.engine->failure();
    f.frames(10);
    f.tap({0, 0});
    f.tap({0, 0});
    f.object("Duck").setPosition({0, 0, 0});
    f.frames(18);

    EXPECT_EQ(calls(), std::vector<std::string>(static_cast<size_t>(c.meets), c.at));
    EXPECT_EQ(f.recorder.count("error scene \"pond\": no object \"Ghost\""), 1);
    EXPECT_TRUE(f.engine->failed());
    EXPECT_FALSE(f.engine->halted());
    EXPECT_EQ(f.engine->failure(), "scene \"pond\": no object \"Ghost\"");
    EXPECT_EQ(f.object("Clock").get<Ticker>()->ticks, 32);
  }
}

// A manager object without its script: named by the script's class.
class Caller : public ScriptOf<Caller> {
 public:
  static constexpr std::string_view kType = "Caller";
  void start() override { lookup::part<Seeker>(*this, "Clock").later(); }
};

TEST(RunFaults, AnObjectWithoutTheScriptAStepCallsIsNamedWithTheClass) {
  EngineFixture f;
  f.scripts.add<Caller>();
  f.scripts.add<Ticker>();
  f.addScene("pond", R"({"objects": [{"name": "C", "scripts": [{"type": "Caller"}]},
                                    {"name": "Clock", "scripts": [{"type": "Ticker"}]}]})");
  f.boot();
  f.frames(2);
  EXPECT_TRUE(f.recorder.has("error scene \"pond\": object \"Clock\" has no Seeker"));
  EXPECT_FALSE(f.engine->halted());
}

// Another fault than a missing part is a broken script: it still stops the run.
class Breaker : public ScriptOf<Breaker> {
 public:
  static constexpr std::string_view kType = "Breaker";
  void update() override { throw std::logic_error("the table has no row for \"Salt\""); }
};

TEST(RunFaults, ABrokenScriptStillHaltsTheRun) {
  EngineFixture f;
  f.scripts.add<Breaker>();
  f.scripts.add<Ticker>();
  f.addScene("pond", R"({"objects": [{"name": "B", "scripts": [{"type": "Breaker"}]},
                                    {"name": "Clock", "scripts": [{"type": "Ticker"}]}]})");
  f.boot();
  f.frames(5);
  EXPECT_TRUE(f.engine->halted());
  EXPECT_TRUE(f.engine->failed());
  EXPECT_EQ(f.object("Clock").get<Ticker>()->ticks, 0);
}

}  // namespace
}  // namespace gloop::testing
