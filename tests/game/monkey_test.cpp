// A monkey plays every scene the way a small child does: taps, drags and holds
// anywhere and on the scene's own objects, back presses and holds, the network
// coming and going, and idle waits. Whatever it does, the engine must not fail,
// the run must repeat itself for the same seed, and scene changes must follow
// the game's flow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/register.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/parts.h"
#include "platform/session.h"
#include "tools/scenario/printer.h"

namespace gloop {
namespace {

constexpr int kFps = 60;
constexpr double kPlaySeconds = 75;
constexpr double kHalfWidth = 5.33, kHalfHeight = 3;

// Where each scene may lead.
const std::map<std::string, std::set<std::string>>& sceneFlow() {
  static const std::map<std::string, std::set<std::string>> flow = {
      {"mainmenu", {"selection"}},
      {"selection", {"floorslim", "coconutslim", "clearglue", "detergentslim", "mainmenu"}},
      {"floorslim", {"selection"}},
      {"coconutslim", {"coconutfreezing"}},
      {"coconutfreezing", {"selection"}},
      {"clearglue", {"selection"}},
      {"detergentslim", {"mixing"}},
      {"mixing", {"moulding"}},
      {"moulding", {"finalscene"}},
      {"finalscene", {"mainmenu", "selection"}},
  };
  return flow;
}

// Hears every scene change and error line; checks each change against the flow.
class FlowWatch : public Listener {
 public:
  void onScene(std::string_view name) override {
    std::string to(name);
    if (!current.empty()) {
      auto it = sceneFlow().find(current);
      if (it == sceneFlow().end() || !it->second.count(to)) badChanges.push_back(current + " -> " + to);
    }
    current = to;
  }
  void onError(std::string_view text) override { errors.emplace_back(text); }

  std::string current;
  std::vector<std::string> badChanges;
  std::vector<std::string> errors;
};

struct Outcome {
  size_t hash = 0;
  size_t lines = 0;
  std::vector<std::string> badChanges, errors;
  std::string thrown;
  std::string lastLines;  // the end of the output, to see what led to a fault
};

class Monkey {
 public:
  // `frames` counts every frame played, across relaunches.
  Monkey(GameSession& session, HeadlessHost& host, uint32_t seed, long long& frames)
      : s_(session), host_(host), rng_(seed), frames_(frames) {}

  // A child who has quit the game starts it again.
  void play(double seconds, FlowWatch& watch) {
    long long end = std::llround(seconds * kFps);
    while (frames_ < end && !s_.engine().failed()) {
      if (s_.engine().quitting()) {
        watch.current.clear();
        s_.relaunch();
      }
      act();
    }
  }

 private:
  bool running() { return !s_.engine().failed() && !s_.engine().quitting(); }

  bool frame() {
    if (!running()) return false;
    ++frames_;
    s_.engine().step(1.0 / kFps);
    return running();
  }
  void wait(double seconds) {
    for (long long n = std::max(1LL, std::llround(seconds * kFps)); n > 0 && frame(); --n) {
    }
  }
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // A random point on screen, or more often the centre of something the scene can
  // hit. Only what a 16:9 screen shows: things waiting off screen are out of reach.
  Vec2 point() {
    std::vector<Vec2> spots;
    auto onScreen = [](Vec2 p) { return std::abs(p.x) <= kHalfWidth && std::abs(p.y) <= kHalfHeight; };
    for (GameObject* o : s_.engine().objects()) {
      if (!o->activeInHierarchy()) continue;
      if (auto* box = o->get<BoxCollider>(); box && box->live() && onScreen(box->worldCentre()))
        spots.push_back(box->worldCentre());
      if (auto* b = o->get<TapButton>();
          b && b->live() && b->size && onScreen({o->position().x, o->position().y}))
        spots.push_back({o->position().x, o->position().y});
    }
    if (spots.empty() || pick(4) == 0)
      return {uniform(-kHalfWidth, kHalfWidth), uniform(-kHalfHeight, kHalfHeight)};
    Vec2 p = spots[static_cast<size_t>(pick(static_cast<int>(spots.size())))];
    return {p.x + uniform(-0.15, 0.15), p.y + uniform(-0.15, 0.15)};
  }

  // The centre of something the child can see (hit areas or not), else any spot.
  Vec2 sight() {
    std::vector<Vec2> seen;
    for (GameObject* o : s_.engine().objects()) {
      auto* sp = o->get<Sprite>();
      Vec3 p = o->position();
      if (sp && sp->live() && sp->color.a > 0 && std::abs(p.x) <= kHalfWidth && std::abs(p.y) <= kHalfHeight)
        seen.push_back({p.x, p.y});
    }
    if (seen.empty()) return point();
    return seen[static_cast<size_t>(pick(static_cast<int>(seen.size())))];
  }

  // Drags something onto what the child sees and rubs it back and forth there.
  void rub() {
    Input& in = s_.engine().input();
    Vec2 from = point(), to = sight();
    in.pointerDown(0, from);
    if (!frame()) return;
    for (int i = 1; i <= 20; ++i) {
      in.pointerMove(0, from + (to - from) * (i / 20.0));
      if (!frame()) return;
    }
    for (long long n = std::llround(uniform(1, 4) * kFps); n > 0; --n) {
      in.pointerMove(0, {to.x + uniform(-0.5, 0.5), to.y + uniform(-0.3, 0.3)});
      if (!frame()) return;
    }
    in.pointerUp(0, in.pointerWorld());
    frame();
  }

  void drag(Vec2 from, Vec2 to, double seconds) {
    Input& in = s_.engine().input();
    in.pointerDown(0, from);
    if (!frame()) return;
    long long n = std::max(1LL, std::llround(seconds * kFps));
    long long second = pick(5) == 0 ? 1 + pick(static_cast<int>(n)) : -1;  // a second finger joins in
    for (long long i = 1; i <= n; ++i) {
      double f = static_cast<double>(i) / static_cast<double>(n);
      in.pointerMove(0, from + (to - from) * f);
      if (i == second) in.pointerDown(1, point());
      if (i == second + 2) in.pointerUp(1, point());
      if (!frame()) return;
    }
    if (pick(3) == 0) wait(uniform(0.1, 1.5));  // lingers before letting go
    in.pointerUp(0, to);
    frame();
  }

  void act() {
    Input& in = s_.engine().input();
    int r = pick(100);
    if (r < 35) {  // tap, sometimes a quick double tap
      Vec2 p = point();
      int times = pick(4) == 0 ? 2 : 1;
      for (int i = 0; i < times; ++i) {
        in.pointerDown(0, p);
        if (!frame()) return;
        if (pick(2)) wait(uniform(0.02, 0.2));
        in.pointerUp(0, p);
        if (!frame()) return;
      }
    } else if (r < 57) {  // drag between two spots
      drag(point(), point(), uniform(0.1, 1.2));
    } else if (r < 65) {
      rub();
    } else if (r < 75) {  // press and hold
      Vec2 p = point();
      in.pointerDown(0, p);
      wait(uniform(0.3, 3));
      in.pointerUp(0, p);
      frame();
    } else if (r < 80) {  // back press
      in.keyDown(Key::Escape);
      if (!frame()) return;
      in.keyUp(Key::Escape);
      frame();
    } else if (r < 83) {  // back held
      in.keyDown(Key::Escape);
      wait(uniform(0.3, 2.5));
      in.keyUp(Key::Escape);
      frame();
    } else if (r < 86) {
      host_.network = !host_.network;
      frame();
    } else if (r < 91) {  // frantic: press and release within one frame, now and then with a back press
      for (int n = 1 + pick(5); n > 0; --n) {
        Vec2 p = point();
        in.pointerDown(0, p);
        in.pointerUp(0, p);
        bool back = pick(4) == 0;
        if (back) in.keyDown(Key::Escape);
        if (!frame()) return;
        if (back) in.keyUp(Key::Escape);
      }
    } else {
      wait(uniform(0.2, 4));
    }
  }

  GameSession& s_;
  HeadlessHost& host_;
  std::mt19937 rng_;
  long long& frames_;
};

// What the store holds when the game starts.
const std::map<std::string, std::map<std::string, int>>& stores() {
  static const std::map<std::string, std::map<std::string, int>> all = {
      {"fresh", {}},
      {"level 4", {{"level", 4}}},
      // Has seen the notice, said no to personal ads and has rated the game.
      {"returning", {{"level", 4}, {"PRIVACY", 1}, {"ConsentSet", 0}, {"rated", 1}}},
  };
  return all;
}

struct Case {
  std::string scene;
  std::string store;  // a name from stores()
  uint32_t seed;
};

Outcome play(const Case& c) {
  Outcome out;
  HeadlessHost host;
  SessionOptions options;
  options.assetsDir = std::string(GLOOP_BINARY_DIR) + "/assets";
  options.seed = c.seed;
  std::ostringstream printed;
  long long frames = 0;
  JsonLinePrinter printer(printed, [&] { return static_cast<double>(frames) / kFps; });
  FlowWatch watch;
  try {
    GameSession session(options, gloopGame(), host);
    for (const auto& [key, value] : stores().at(c.store)) session.store().set(key, value);
    session.out().add(&printer);
    session.out().add(&watch);
    session.start(c.scene);
    Monkey monkey(session, host, c.seed, frames);
    monkey.play(kPlaySeconds, watch);
  } catch (const std::exception& e) {
    out.thrown = e.what();
  }
  std::string text = printed.str();
  out.hash = std::hash<std::string>{}(text);
  std::istringstream lines(text);
  std::vector<std::string> all;
  for (std::string l; std::getline(lines, l);) all.push_back(l);
  out.lines = all.size();
  for (size_t i = all.size() > 12 ? all.size() - 12 : 0; i < all.size(); ++i) out.lastLines += all[i] + "\n";
  out.badChanges = watch.badChanges;
  out.errors = watch.errors;
  return out;
}

// GLOOP_MONKEY_SEEDS=N plays N seeds per case instead of two (a longer soak by hand).
uint32_t seedCount() {
  const char* n = std::getenv("GLOOP_MONKEY_SEEDS");
  return n && std::atoi(n) > 0 ? static_cast<uint32_t>(std::atoi(n)) : 2u;
}

class MonkeyPlays : public testing::TestWithParam<std::string> {};

TEST(Monkey, KnowsWhereEverySceneOfTheBuildListLeads) {
  HeadlessHost host;
  SessionOptions options;
  options.assetsDir = std::string(GLOOP_BINARY_DIR) + "/assets";
  GameSession session(options, gloopGame(), host);
  ASSERT_FALSE(session.scenes().buildList().empty());
  for (const std::string& scene : session.scenes().buildList())
    EXPECT_TRUE(sceneFlow().count(scene)) << scene;
}

TEST_P(MonkeyPlays, RandomPlayNeverFailsAndFollowsTheFlow) {
  const std::string& scene = GetParam();
  for (const auto& [store, values] : stores()) {
    for (uint32_t seed = 1; seed <= seedCount(); ++seed) {
      Case c{scene, store, seed};
      std::string where = scene + ", " + store + " store, seed " + std::to_string(seed);
      Outcome o = play(c);
      EXPECT_EQ(o.thrown, "") << where;
      EXPECT_TRUE(o.errors.empty()) << where << ": " << (o.errors.empty() ? "" : o.errors.front()) << "\n"
                                    << o.lastLines;
      EXPECT_TRUE(o.badChanges.empty())
          << where << ": " << (o.badChanges.empty() ? "" : o.badChanges.front()) << "\n"
          << o.lastLines;
      EXPECT_GT(o.lines, 0u) << where << ": the game printed nothing";
      if (seed == 1) {  // the same seed plays the same game
        Outcome again = play(c);
        EXPECT_EQ(again.lines, o.lines) << where;
        EXPECT_EQ(again.hash, o.hash) << where;
      }
    }
  }
}

std::vector<std::string> flowScenes() {
  std::vector<std::string> names;
  for (const auto& [name, next] : sceneFlow()) names.push_back(name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, MonkeyPlays, testing::ValuesIn(flowScenes()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace gloop
