// The name probe: every game scenario is played while the names the game looks
// up at run time are heard, and each is held against what the scripts of the
// scene declare (their refs, which the load resolves, and their `Reaches`).
// A lookup no declaration covers is a name no load checks: a renamed object
// would fault only when a child gets there. Lookups dynamic by nature (a name
// made at run time) say so where they are made, and are listed apart.
//
// Then the other way round: renaming, in a copy of its scene, any object the
// game reaches makes that scene's load fail, naming the object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "game/register.h"
#include "platform/scene_library.h"
#include "platform/session.h"
#include "tests/support/engine_fixture.h"
#include "tools/scenario/runner.h"
#include "tools/scenario/scenario.h"
#include "tools/scenario_check/expectations.h"

namespace gloop::testing {
namespace {

namespace fs = std::filesystem;

using Names = std::set<std::string>;

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the live scripts of an engine declare they reach by name or tag.
Names declared(const Engine& e) {
  Names out;
  for (GameObject* o : e.objects())
    for (Script* s : o->getAll<Script>()) {
      const ClassInfo& ci = s->classInfo();
      for (const std::string& n : refNames(ci)) out.insert(n);
      const Reaches& r = ci.reaches;
      out.insert(r.objects.begin(), r.objects.end());
      out.insert(r.tags.begin(), r.tags.end());
      for (const NamedCall& c : r.calls) out.insert(c.object);
      for (const auto* list : {&r.with, &r.on})
        for (const NamesWith& w : *list) {
          out.insert(w.keys.begin(), w.keys.end());
          out.insert(w.objects.begin(), w.objects.end());
        }
    }
  return out;
}

// Hears the game's own lookups (not the scenario's, made between frames), by scene.
class Probe : public Listener {
 public:
  // `engine` gives the engine now running: a relaunch makes a new one.
  void watch(std::function<const Engine*()> engine, Broadcast& out) {
    engine_ = std::move(engine);
    out.add(this);
  }
  void onScene(std::string_view name) override { covered_[std::string(name)] = declared(*engine_()); }
  void onLookup(std::string_view name, LookupKind kind) override {
    const Engine* e = engine_ ? engine_() : nullptr;
    if (!e || !e->stepping()) return;
    const std::string& scene = e->sceneName();
    if (kind == LookupKind::Dynamic) {
      dynamic[scene].emplace(name);
    } else if (!covered_[scene].count(std::string(name))) {
      undeclared[scene].emplace(name);
    }
  }
  std::map<std::string, Names> undeclared, dynamic;

 private:
  std::function<const Engine*()> engine_;
  std::map<std::string, Names> covered_;
};

std::string list(const std::map<std::string, Names>& byScene) {
  std::string out;
  for (const auto& [scene, names] : byScene)
    for (const std::string& n : names) out += "  " + scene + ": \"" + n + "\"\n";
  return out;
}

TEST(NameProbe, EveryNameLookedUpWhileTheScenariosPlayIsDeclared) {
  Probe probe;
  int played = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(GLOOP_SOURCE_DIR) / "tests/scenarios")) {
    if (entry.path().extension() != ".scenario") continue;
    std::string text = readFile(entry.path());
    if (parseExpectations(text).assets) continue;  // plays other scenes than the game's
    std::istringstream in(text);
    Scenario scenario = parseScenario(in);
    SessionOptions options;
    options.assetsDir = std::string(GLOOP_BINARY_DIR) + "/assets";
    std::ostringstream out;
    RunnerHooks hooks;
    hooks.session = [&](GameSession& s) { probe.watch([&s] { return &s.engine(); }, s.out()); };
    ScenarioRunner(scenario, options, gloopGame(), out, hooks).run();
    ++played;
  }
  EXPECT_GT(played, 40);
  EXPECT_TRUE(probe.undeclared.empty()) << "looked up at run time, declared by no script of the scene:\n"
                                        << list(probe.undeclared);
  // Only these are made at run time, each commented where it is looked up.
  std::cout << "dynamic lookups:\n" << list(probe.dynamic);
}

// The probe itself: a script that looks up a name it does not declare is heard.
class Peeker : public ScriptOf<Peeker> {
 public:
  static constexpr std::string_view kType = "Peeker";
  static void describe(Describe<Peeker>& d) { d.reaches({"Lamp"}); }
  void update() override {
    engine().find("Lamp");
    engine().find("Shade");
  }
};

TEST(NameProbe, ItHearsALookupNoDeclarationCovers) {
  EngineFixture f;
  f.scripts.add<Peeker>();
  Probe probe;
  probe.watch([&f] { return f.engine.get(); }, f.engine->events());
  f.addScene("room", R"({"objects": [{"name": "P", "scripts": [{"type": "Peeker"}]},
                                     {"name": "Lamp"}, {"name": "Shade"}]})");
  f.boot();
  f.frames(2);
  EXPECT_EQ(probe.undeclared, (std::map<std::string, Names>{{"room", {"Shade"}}}));
}

std::string sceneText(const std::string& name) {
  return readFile(fs::path(GLOOP_SOURCE_DIR) / "assets/scenes" / (name + ".json"));
}

// Loads `text` as scene `name` beside the game's process scene; the failure, or "".
std::string load(const std::string& name, const std::string& text, Names* declaredThere = nullptr) {
  EngineFixture f;
  f.addScene(std::string(kProcessScene), sceneText("process"));
  f.addScene(name, text);
  f.boot(name);
  if (declaredThere) *declaredThere = declared(*f.engine);
  return f.engine->failed() ? f.engine->failure() : "";
}

// How often `"name": "X"` names an object in a scene file.
int occurrences(const std::string& text, const std::string& key) {
  int n = 0;
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) ++n;
  return n;
}

TEST(NameProbe, RenamingAnyObjectTheGameReachesFailsItsScenesLoadNamingIt) {
  const std::string kept = sceneText("process");
  int renamed = 0;
  for (const char* scene : {"mainmenu", "selection", "floorslim", "coconutslim", "coconutfreezing",
                            "clearglue", "detergentslim", "mixing", "moulding", "finalscene", "ratetest"}) {
    SCOPED_TRACE(scene);
    const std::string text = sceneText(scene);
    Names reached;
    ASSERT_EQ(load(scene, text, &reached), "") << "the shipped scene loads";
    for (const std::string& name : reached) {
      std::string key = "\"name\": \"" + name + "\"";
      // One object of that name, and none kept from the process scene to stand in for it.
      if (occurrences(text, key) != 1 || occurrences(kept, key) != 0) continue;
      std::string copy = text;
      copy.replace(copy.find(key), key.size(), "\"name\": \"" + name + "_renamed\"");
      std::string failure = load(scene, copy);
      EXPECT_NE(failure.find("\"" + name + "\""), std::string::npos)
          << "renaming \"" << name << "\": " << (failure.empty() ? "the scene still loads" : failure);
      ++renamed;
    }
  }
  EXPECT_GT(renamed, 150);
}

}  // namespace
}  // namespace gloop::testing
