// The scenes' living decorations (clouds, blinking eyes, rocking signs, turning
// sparkles) sit only on objects that no script reaches: not by a name a script
// class declares, not by a name looked up while the game plays, not by a name
// written in a script's source, not as a scene's object reference or button target. So no step's timeline can
// change because a decoration came or went.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/register.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/parts.h"
#include "platform/session.h"
#include "tools/scenario/runner.h"
#include "tools/scenario/scenario.h"
#include "tools/scenario_check/expectations.h"

namespace gloop {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The effects that only decorate; the hint arrows and the colour dropper's pulse
// are placed by the scripts themselves and are not among them.
const std::set<std::string> kDecorations = {"ReadyEffect",  "BlinkEffect",  "EyeBlink",    "bgScrollling",
                                            "ScrollScript", "ButtonEffect", "ArrowEffect", "LoopRotate",
                                            "Rotation",     "RotateAxix"};

struct Reached {
  std::set<std::string> names, tags;
  bool has(const std::string& name, const std::string& tag) const {
    return names.count(name) || (tag != "Untagged" && tags.count(tag));
  }
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Hears the game's own lookups; the scenario's targets, found between frames, are not the scripts'.
class LookupRecorder : public Listener {
 public:
  explicit LookupRecorder(Reached& r) : r_(r) {}
  void watch(GameSession& s) {
    session_ = &s;
    s.out().add(this);
  }
  void onLookup(std::string_view name, LookupKind kind) override {
    if (session_ && session_->engine().stepping())
      (kind == LookupKind::Tag ? r_.tags : r_.names).emplace(name);
  }

 private:
  Reached& r_;
  GameSession* session_ = nullptr;
};

std::string assetsDir() { return std::string(GLOOP_BINARY_DIR) + "/assets"; }

// Every name the game looks up while each game scenario plays.
Reached lookupsWhileScenariosPlay(int& played) {
  Reached r;
  LookupRecorder rec(r);
  played = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(GLOOP_SOURCE_DIR) / "tests/scenarios")) {
    if (entry.path().extension() != ".scenario") continue;
    std::string text = readFile(entry.path());
    if (parseExpectations(text).assets) continue;  // plays other scenes than the game's
    std::istringstream in(text);
    Scenario scenario = parseScenario(in);
    SessionOptions options;
    options.assetsDir = assetsDir();
    std::ostringstream out;
    RunnerHooks hooks;
    hooks.session = [&](GameSession& s) { rec.watch(s); };
    ScenarioRunner(scenario, options, gloopGame(), out, hooks).run();
    ++played;
  }
  return r;
}

// And while a small child plays each scene at random for a while: taps and drags
// on what can be hit, back presses, waits. Paths no scenario takes are heard too.
void lookupsWhileAChildPlays(Reached& r) {
  LookupRecorder rec(r);
  for (int level : {1, 4}) {
    for (const char* scene : {"mainmenu", "selection", "floorslim", "coconutslim", "coconutfreezing",
                              "clearglue", "detergentslim", "mixing", "moulding", "finalscene"}) {
      HeadlessHost host;
      SessionOptions options;
      options.assetsDir = assetsDir();
      GameSession s(options, gloopGame(), host);
      s.store().set("level", level);
      rec.watch(s);
      s.start(scene);
      std::mt19937 rng(static_cast<uint32_t>(level));
      auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
      auto spot = [&] {
        std::vector<Vec2> spots{{0, 0}};
        for (GameObject* o : s.engine().objects()) {
          if (!o->activeInHierarchy()) continue;
          if (auto* box = o->get<BoxCollider>(); box && box->live()) spots.push_back(box->worldCentre());
          if (auto* b = o->get<TapButton>(); b && b->live())
            spots.push_back({o->position().x, o->position().y});
        }
        return spots[static_cast<size_t>(pick(static_cast<int>(spots.size())))];
      };
      auto frames = [&](int n) {
        for (; n > 0 && !s.engine().failed() && !s.engine().quitting(); --n) s.engine().step(1.0 / 60);
      };
      Input& in = s.engine().input();
      for (int act = 0; act < 150 && !s.engine().failed() && !s.engine().quitting(); ++act) {
        int roll = pick(10);
        if (roll < 5) {  // a tap
          Vec2 p = spot();
          in.pointerDown(0, p);
          frames(1);
          in.pointerUp(0, p);
          frames(1);
        } else if (roll < 8) {  // a drag onto something else
          Vec2 from = spot(), to = spot();
          in.pointerDown(0, from);
          for (int i = 1; i <= 20; ++i) {
            in.pointerMove(0, from + (to - from) * (i / 20.0));
            frames(1);
          }
          in.pointerUp(0, to);
          frames(1);
        } else if (roll < 9) {
          in.keyDown(Key::Escape);
          frames(1);
          in.keyUp(Key::Escape);
          frames(1);
        } else {
          frames(60 + pick(120));
        }
      }
    }
  }
}

// Every string written in the game's scripts and components.
std::set<std::string> literalsInScripts() {
  std::set<std::string> out;
  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  for (const char* folder : {"shell", "recipes", "finishing", "components", "game"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GLOOP_SOURCE_DIR) / folder)) {
      auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::string text = readFile(entry.path());
      for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
        out.insert((*it)[1].str());
    }
  }
  return out;
}

json parseScene(const std::string& text) {
  return json::parse(text, nullptr, true, /*ignore_comments=*/true);
}

const json& children(const json& o) {
  static const json none = json::array();
  auto it = o.find("children");
  return it != o.end() ? *it : none;
}

// Names a scene file itself makes the engine find: button targets and the
// object references in script fields.
void referencesInScene(const json& objects, const ScriptRegistry& scripts, std::set<std::string>& out) {
  for (const json& o : objects) {
    if (o.contains("button") && o["button"].contains("target"))
      out.insert(o["button"]["target"].get<std::string>());
    for (const json& s : o.value("scripts", json::array())) {
      const ClassInfo* ci = scripts.find(s.value("type", ""));
      if (!ci) continue;
      for (const auto& [key, value] : s.items()) {
        auto f = ci->fields.find(key);
        if (f != ci->fields.end() && f->second.kind == FieldKind::Object && value.is_string())
          out.insert(value.get<std::string>());
      }
    }
    referencesInScene(children(o), scripts, out);
  }
}

// What is wrong with each decoration of a scene; `count` is how many it has.
void checkObjects(const json& objects, const Reached& reached, const std::string& where,
                  std::vector<std::string>& faults, int& count) {
  for (const json& o : objects) {
    std::string name = o.value("name", ""), path = where + "/" + name;
    std::vector<std::string> effects, others;
    for (const json& s : o.value("scripts", json::array())) {
      std::string type = s.value("type", "");
      (kDecorations.count(type) ? effects : others).push_back(type);
    }
    if (!effects.empty()) {
      ++count;
      if (!others.empty()) faults.push_back(path + ": a decoration also carries " + others.front());
      // The effect moves, turns or blinks the whole subtree: nothing in it may be reached.
      std::vector<const json*> subtree{&o};
      while (!subtree.empty()) {
        const json& n = *subtree.back();
        subtree.pop_back();
        if (reached.has(n.value("name", ""), n.value("tag", "Untagged")))
          faults.push_back(path + ": " + effects.front() + " moves \"" + n.value("name", "") +
                           "\", which a script reaches");
        for (const json& c : children(n)) subtree.push_back(&c);
      }
    }
    checkObjects(children(o), reached, path, faults, count);
  }
}

struct SceneCheck {
  std::vector<std::string> faults;
  int decorations = 0;
};

SceneCheck checkScene(const std::string& name, const json& scene, const Reached& reached) {
  SceneCheck c;
  checkObjects(scene.value("objects", json::array()), reached, name, c.faults, c.decorations);
  return c;
}

class Decorations : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static HeadlessHost host;
    SessionOptions options;
    options.assetsDir = assetsDir();
    session_ = new GameSession(options, gloopGame(), host);
    session_->start();  // the engine holds the script classes
    reached_ = new Reached(lookupsWhileScenariosPlay(played_));
    lookupsWhileAChildPlays(*reached_);
    runtimeNames_ = new std::set<std::string>(reached_->names);
    for (const std::string& s : literalsInScripts()) {
      reached_->names.insert(s);
      reached_->tags.insert(s);
    }
    // What each script class declares it reaches by name.
    for (const auto& [type, ci] : session_->engine().scripts().all()) {
      for (const std::string& o : ci->reaches.objects) reached_->names.insert(o);
      for (const std::string& o : refNames(*ci)) reached_->names.insert(o);
      for (const NamedCall& c : ci->reaches.calls) reached_->names.insert(c.object);
      for (const std::string& tag : ci->reaches.tags) reached_->tags.insert(tag);
    }
    for (const std::string& scene : sceneNames())
      referencesInScene(parseScene(*session_->scenes().text(scene)).value("objects", json::array()),
                        session_->engine().scripts(), reached_->names);
  }
  static void TearDownTestSuite() {
    delete reached_;
    delete runtimeNames_;
    delete session_;
  }
  static std::vector<std::string> sceneNames() {
    std::vector<std::string> names = session_->scenes().buildList();
    names.push_back("ratetest");
    return names;
  }
  static GameSession* session_;
  static Reached* reached_;
  static std::set<std::string>* runtimeNames_;
  static int played_;
};
GameSession* Decorations::session_ = nullptr;
Reached* Decorations::reached_ = nullptr;
std::set<std::string>* Decorations::runtimeNames_ = nullptr;
int Decorations::played_ = 0;

TEST_F(Decorations, TheLookupsOfThePlayedScenariosAreHeard) {
  EXPECT_GT(played_, 20);
  // The ingredients in play, looked up by the name a recipe's manager holds.
  for (const char* name : {"GlueBottel", "AirFreshner", "Shampo", "water"})
    EXPECT_TRUE(runtimeNames_->count(name)) << name;
  EXPECT_TRUE(reached_->tags.count("floorspoon"));
  // Tapped by the scenarios, never looked up by a script.
  EXPECT_FALSE(runtimeNames_->count("NoticeOk"));
}

TEST_F(Decorations, NoDecorationSitsOnAnythingAScriptReaches) {
  for (const std::string& name : sceneNames()) {
    SceneCheck c = checkScene(name, parseScene(*session_->scenes().text(name)), *reached_);
    for (const std::string& f : c.faults) ADD_FAILURE() << f;
  }
}

TEST_F(Decorations, EverySceneOfTheGameHasOneAtLeast) {
  for (const std::string& name : session_->scenes().buildList())
    EXPECT_GE(checkScene(name, parseScene(*session_->scenes().text(name)), *reached_).decorations, 1) << name;
}

// The check itself: each way a decoration can touch a reached object is found.
TEST_F(Decorations, TheCheckFindsEachKindOfFault) {
  Reached r;
  r.names = {"Arrow", "Bowl1"};
  r.tags = {"floorspoon"};
  struct Case {
    const char* scene;
    const char* fault;  // part of the one fault expected; empty: none
  };
  const Case cases[] = {
      {R"({"objects": [{"name": "Cloud", "scripts": [{"type": "ScrollScript"}]}]})", ""},
      {R"({"objects": [{"name": "Arrow", "scripts": [{"type": "LoopRotate"}]}]})", "moves \"Arrow\""},
      {R"({"objects": [{"name": "Sky", "scripts": [{"type": "bgScrollling"}],
            "children": [{"name": "Holder", "children": [{"name": "Bowl1"}]}]}]})",
       "moves \"Bowl1\""},
      {R"({"objects": [{"name": "Spoon", "tag": "floorspoon", "scripts": [{"type": "ButtonEffect"}]}]})",
       "moves \"Spoon\""},
      {R"({"objects": [{"name": "Eye", "scripts": [{"type": "EyeBlink"}, {"type": "Drag"}]}]})",
       "also carries Drag"},
      // Under a reached parent is fine: the parent is not moved by the effect.
      {R"({"objects": [{"name": "Bowl1", "children": [{"name": "Eye", "scripts": [{"type": "EyeBlink"}]}]}]})",
       ""},
  };
  for (const Case& c : cases) {
    SceneCheck got = checkScene("fixture", parseScene(c.scene), r);
    EXPECT_EQ(got.decorations, 1) << c.scene;
    if (*c.fault == 0) {
      EXPECT_TRUE(got.faults.empty()) << c.scene << ": " << (got.faults.empty() ? "" : got.faults.front());
    } else {
      ASSERT_EQ(got.faults.size(), 1u) << c.scene;
      EXPECT_NE(got.faults.front().find(c.fault), std::string::npos) << got.faults.front();
    }
  }
}

}  // namespace
}  // namespace gloop
