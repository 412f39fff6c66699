// The scenario runner knows no game: it plays whatever GameScripts it is handed
// (this program links no game at all).
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene_lookup.h"

namespace gloop {
namespace {

// Belongs to one run of the scenario. A count that carries on past a restart would mean that two
// runs shared the same object.
struct Runs : SessionState {
  int starts = 0;
};

// Counts its starts in the run's state, so a relaunch shows whether the state was new.
class Greeter : public ScriptOf<Greeter> {
 public:
  static constexpr std::string_view kType = "Greeter";
  void start() override {
    // The cast gives null when the session state is absent or of another type; the greeting then
    // says -1 instead of reading through a null pointer.
    auto* runs = dynamic_cast<Runs*>(engine().sessionState());
    log("hello " + std::to_string(runs ? ++runs->starts : -1));
  }
};

// Registers just the Greeter script and hands out a new Runs on each call, so ownership of the
// state goes to the caller.
class TinyGame : public GameScripts {
 public:
  void registerScripts(ScriptRegistry& r) const override { r.add<Greeter>(); }
  std::unique_ptr<SessionState> newRunState() const override {
    ++made;
    return std::make_unique<Runs>();
  }
  // Mutable because newRunState() is const. It lets a test count how many states were asked for.
  mutable int made = 0;
};

// Gives each test a small assets directory on disk with one scene, and plays scenario text against
// it.
class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed and the fixture's address go into the name to keep the directories of different
    // fixtures apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("gloop-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(dir_ / "scenes");
    write("settings.json", "{}");
    write("scenes/build.json", R"(["hall"])");
    // One object, G, carries one Greeter. Tests that need another script write over this file
    // before they call play().
    write("scenes/hall.json", R"({"objects": [{"name": "G", "scripts": [{"type": "Greeter"}]}]})");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // runner reads it. Writing a name again replaces the old content.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

  // Parses the text, runs it with the given game, checks the exit status and returns what was
  // printed. The whole output is attached to a status mismatch. The scenario, options and stream
  // are declared before the runner, so they outlive it.
  std::string play(const std::string& text, const GameScripts& game, int expectStatus = 0) {
    std::istringstream in(text);
    Scenario scenario = parseScenario(in);
    SessionOptions options;
    options.assetsDir = dir_.string();
    std::ostringstream out;
    ScenarioRunner runner(scenario, options, game, out);
    EXPECT_EQ(runner.run(), expectStatus) << out.str();
    return out.str();
  }

  std::filesystem::path dir_;
};

TEST_F(Runner, PlaysTheGameItIsHandedWithAFreshStateEachRun) {
  TinyGame game;
  // Two launches: one from start, one from restart. The short waits let the scene run after each.
  std::string out = play("start\nwait 0.1\nrestart\nwait 0.1\ndump %Greeter\n", game);
  EXPECT_NE(out.find(R"("scene":"hall")"), std::string::npos) << out;
  // Each run made its own state, so each start counted from one.
  size_t first = out.find(R"("log":"hello 1")");
  // Must be fatal: npos + 1 wraps round to 0, and the next search would then begin again at the
  // front of the output.
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find(R"("log":"hello 1")", first + 1), std::string::npos) << out;
  EXPECT_EQ(out.find("hello 2"), std::string::npos) << out;
  // One state for the start and one for the restart.
  EXPECT_EQ(game.made, 2);
  EXPECT_NE(out.find(R"("dump":"%Greeter","name":"G")"), std::string::npos) << out;
}

TEST_F(Runner, AGameWithoutTheScenesScriptsFailsToLoadIt) {
  class Empty : public GameScripts {
   public:
    void registerScripts(ScriptRegistry&) const override {}
    std::unique_ptr<SessionState> newRunState() const override { return nullptr; }
  } empty;
  // The hall still asks for a Greeter but nothing registers that type, so the expected status is 1
  // and the output has to name the missing type.
  std::string out = play("start\n", empty, 1);
  EXPECT_NE(out.find("Greeter"), std::string::npos) << out;
}

// Looks for a lamp the hall lacks when it starts, then says each second that it still runs.
class Seeker : public ScriptOf<Seeker> {
 public:
  static constexpr std::string_view kType = "Seeker";
  void start() override { lookup::object(*this, "Lamp"); }
  void update() override {
    // The counter goes up before the test, so the first message comes with the 60th update and not
    // with the first.
    if (++frames_ % 60 == 0) log("still here");
  }

 private:
  int frames_ = 0;
};

TEST_F(Runner, AFaultTheRunSurvivesIsPrintedOnceAndTheScenarioFails) {
  class Dark : public GameScripts {
   public:
    void registerScripts(ScriptRegistry& r) const override { r.add<Seeker>(); }
    std::unique_ptr<SessionState> newRunState() const override { return nullptr; }
  } dark;
  // Replaces the hall from SetUp(), whose Greeter this game does not register.
  write("scenes/hall.json", R"({"objects": [{"name": "S", "scripts": [{"type": "Seeker"}]}]})");
  // Status 1 is expected although the scenario plays to its end: a fault that the run survives
  // still fails it.
  std::string out = play("start\nwait 2\n", dark, 1);
  // The quotes inside the message are escaped in the JSON output, so the raw string contains the
  // backslashes too.
  size_t error = out.find(R"("error":"scene \"hall\": no object \"Lamp\"")");
  ASSERT_NE(error, std::string::npos) << out;
  EXPECT_EQ(out.find("\"error\"", error + 1), std::string::npos) << out;
  // The run went on after it.
  EXPECT_NE(out.find(R"("log":"still here")", error), std::string::npos) << out;
}

}  // namespace
}  // namespace gloop
