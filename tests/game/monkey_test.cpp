// A monkey plays every scene the way a small child does: taps, drags and holds
// anywhere and on the scene's own objects, two and three fingers at once, lifts
// while the full-screen card shows, back presses, holds and gestures, the
// network coming and going, and idle waits; every touch goes in as a backend
// hands it over (CardGate). Whatever it does, the engine must not fail, the run
// must repeat itself for the same seed, and scene changes must follow the
// game's flow. Then a grown-up finishes the scene it left off in, doing the
// next move the scene waits for (as the idle hint picks it): the scene must
// still answer and move on. A scene that stopped answering is a dead scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/register.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/card_gate.h"
#include "platform/parts.h"
#include "platform/session.h"
#include "platform/tween/tween.h"
#include "tools/scenario/printer.h"

namespace gloop {
namespace {

constexpr int kFps = 60;
constexpr double kPlaySeconds = 75;
constexpr double kFinishSeconds = 120;  // the longest scene played by its next moves takes about 60

// GLOOP_MONKEY_PLAY=S plays S seconds of random touches before the finish.
double playSeconds() {
  const char* s = std::getenv("GLOOP_MONKEY_PLAY");
  return s && std::atof(s) > 0 ? std::atof(s) : kPlaySeconds;
}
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
  std::string leftIn;     // the scene the monkey left off in
  std::string dead;       // the scene that no longer answered its next move
  long long touches = 0;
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

  // Plays from wherever the monkey left off: the next move the scene waits for,
  // again and again, until the scene moves on along the flow. False when it
  // never does within `seconds` (a dead scene).
  bool finish(double seconds, FlowWatch& watch) {
    if (s_.engine().quitting()) {
      watch.current.clear();
      s_.relaunch();
    }
    up();  // the monkey's finger comes off
    std::string from = s_.engine().sceneName();
    long long end = frames_ + std::llround(seconds * kFps);
    while (frames_ < end && running()) {
      if (s_.engine().sceneName() != from) return true;
      Vec2 a{}, b{};
      Move m = nextMove(a, b);
      if (std::getenv("GLOOP_MONKEY_TRACE"))  // what the grown-up does, to see where a scene stops
        std::cerr << frames_ / kFps << " s: "
                  << (m == Move::Drag  ? "drag "
                      : m == Move::Tap ? "tap "
                                       : "wait ")
                  << a.x << "," << a.y << " -> " << b.x << "," << b.y << "\n";
      switch (m) {
        case Move::Drag:
          grownUpDrag(a, b);
          break;
        case Move::Tap:
          touch(CardGate::Kind::Down, 90, a);
          frame();
          touch(CardGate::Kind::Up, 90, a);
          wait(0.6);
          break;
        case Move::Wait:
          wait(0.25);
          break;
      }
    }
    return s_.engine().sceneName() != from;
  }

 private:
  bool running() { return !s_.engine().failed() && !s_.engine().quitting(); }

  void touch(CardGate::Kind kind, int finger, Vec2 at) {
    if (kind == CardGate::Kind::Down) {
      ++touches;
      down_.insert(finger);
    }
    if (kind == CardGate::Kind::Up) down_.erase(finger);
    gate_.pointer(kind, finger, at, s_.engine().input(), &s_.engine().adsSdk());
  }
  // Lifts every finger the monkey left down (its play can stop mid-touch).
  void up() {
    for (int f : std::set<int>(down_)) touch(CardGate::Kind::Up, f, s_.engine().input().pointerWorld());
  }

  enum class Move { Drag, Tap, Wait };
  // What waits: an item to drag (onto the largest trigger box that is not its
  // own), else the topmost live button; nothing while a card covers the game
  // or something is still moving in.
  Move nextMove(Vec2& from, Vec2& to) {
    Engine& e = s_.engine();
    if (e.adsSdk().interstitialVisible()) {
      from = {0, 0};
      return Move::Tap;  // closes it
    }
    static const std::set<std::string, std::less<>> drags{"clear_drag",    "floor_drag",         "final_drag",
                                                          "moulding_drag", "DragMixIngredients", "Drag"};
    auto onScreen = [](Vec2 p) { return std::abs(p.x) <= kHalfWidth && std::abs(p.y) <= kHalfHeight; };
    auto within = [](const GameObject& o, const GameObject& root) {
      for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root) return true;
      return false;
    };
    GameObject* item = nullptr;
    GameObject* button = nullptr;
    int buttonOrder = 0;
    for (GameObject* o : e.objects()) {
      if (!o->activeInHierarchy()) continue;
      Vec2 at{o->position().x, o->position().y};
      if (!onScreen(at)) continue;
      bool draggable = false;
      for (const auto& c : o->components())
        if (c->live() && drags.count(c->typeName())) draggable = true;
      if (draggable && !item) item = o;
      // A grown-up finishing the scene says no to quitting and to leaving for the store.
      if (auto* b = o->get<TapButton>(); b && b->live() && b->enabled() && b->handler != "BtnYes") {
        int order = 0;
        for (GameObject* p = o; p; p = p->parent())
          if (auto* sp = p->get<Sprite>()) {
            order = sp->order;
            break;
          }
        if (!button || order > buttonOrder) {
          button = o;
          buttonOrder = order;
        }
      }
    }
    // A panel over the game is answered first (its buttons are over everything).
    if (button && buttonOrder >= 100) item = nullptr;
    if (item) {
      const BoxCollider* best = nullptr;
      for (GameObject* o : e.objects()) {
        if (!o->activeInHierarchy() || within(*o, *item)) continue;
        const auto* box = o->get<BoxCollider>();
        if (!box || !box->live() || !box->trigger) continue;
        if (!best || box->size.x * box->size.y > best->size.x * best->size.y) best = box;
      }
      if (!best && item->name() == "Scaler") {  // no trigger: the shaping tool is rubbed over the mould
        from = {item->position().x, item->position().y};
        to = {0.4, -1.9};
        return Move::Drag;
      }
      if (best) {
        from = item->get<BoxCollider>() && item->get<BoxCollider>()->live()
                   ? item->get<BoxCollider>()->worldCentre()
                   : Vec2{item->position().x, item->position().y};
        to = best->worldCentre();
        return Move::Drag;
      }
    }
    if (button) {
      from = {button->position().x, button->position().y};
      return Move::Tap;
    }
    return Move::Wait;
  }

  // Drags as a grown-up does, and holds it there for a while (shaping counts
  // while the tool is held over the mould).
  void grownUpDrag(Vec2 from, Vec2 to) {
    touch(CardGate::Kind::Down, 91, from);
    if (!frame()) return;
    for (int i = 1; i <= 20; ++i) {
      touch(CardGate::Kind::Move, 91, from + (to - from) * (i / 20.0));
      if (!frame()) return;
    }
    for (int i = 0; i < 4 * kFps; ++i) {
      touch(CardGate::Kind::Move, 91, {to.x + 0.05 * ((i / 10) % 2 ? 1 : -1), to.y});
      if (!frame()) return;
      if (!s_.engine().input().pointerHeld()) break;
      if (GameObject* held = s_.engine().held(); !held) break;
    }
    touch(CardGate::Kind::Up, 91, s_.engine().input().pointerWorld());
    wait(0.6);
  }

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
    int f = newFinger();
    Vec2 from = point(), to = sight();
    touch(CardGate::Kind::Down, f, from);
    if (!frame()) return;
    for (int i = 1; i <= 20; ++i) {
      touch(CardGate::Kind::Move, f, from + (to - from) * (i / 20.0));
      if (!frame()) return;
    }
    for (long long n = std::llround(uniform(1, 4) * kFps); n > 0; --n) {
      touch(CardGate::Kind::Move, f, {to.x + uniform(-0.5, 0.5), to.y + uniform(-0.3, 0.3)});
      if (!frame()) return;
    }
    touch(CardGate::Kind::Up, f, in.pointerWorld());
    frame();
  }

  void drag(Vec2 from, Vec2 to, double seconds) {
    int f = newFinger();
    touch(CardGate::Kind::Down, f, from);
    if (!frame()) return;
    long long n = std::max(1LL, std::llround(seconds * kFps));
    long long second = pick(5) == 0 ? 1 + pick(static_cast<int>(n)) : -1;  // a second finger joins in
    for (long long i = 1; i <= n; ++i) {
      double k = static_cast<double>(i) / static_cast<double>(n);
      touch(CardGate::Kind::Move, f, from + (to - from) * k);
      if (i == second) touch(CardGate::Kind::Down, f + 1, point());
      if (i == second + 2) touch(CardGate::Kind::Up, f + 1, point());
      if (!frame()) return;
    }
    if (second >= 0) touch(CardGate::Kind::Up, f + 1, point());  // still down when the drag was short
    if (pick(3) == 0) wait(uniform(0.1, 1.5));                   // lingers before letting go
    touch(CardGate::Kind::Up, f, to);
    frame();
  }

  // Each touch a finger of its own, as a page numbers them.
  int newFinger() { return fingers_ += 4; }

  // Two or three fingers at once (a palm), held a while, lifted in any order.
  void palm() {
    int f = newFinger();
    int n = 2 + pick(2);
    Vec2 at[3];
    for (int i = 0; i < n; ++i) {
      at[i] = point();
      touch(CardGate::Kind::Down, f + i, at[i]);
      if (pick(2) && !frame()) return;
    }
    for (long long k = std::llround(uniform(0.1, 2) * kFps); k > 0; --k) {
      for (int i = 0; i < n; ++i)
        touch(CardGate::Kind::Move, f + i, at[i] + Vec2{uniform(-0.2, 0.2), uniform(-0.2, 0.2)});
      if (!frame()) return;
    }
    bool backwards = pick(2) != 0;  // lifted in the order they came, or the other way
    for (int i = 0; i < n; ++i) {
      int k = backwards ? n - 1 - i : i;
      touch(CardGate::Kind::Up, f + k, at[k]);
    }
    frame();
  }

  void act() {
    Input& in = s_.engine().input();
    int f = newFinger();
    int r = pick(100);
    if (r < 35) {  // tap, sometimes a quick double tap
      Vec2 p = point();
      int times = pick(4) == 0 ? 2 : 1;
      for (int i = 0; i < times; ++i) {
        touch(CardGate::Kind::Down, f, p);
        if (!frame()) return;
        if (pick(2)) wait(uniform(0.02, 0.2));
        touch(CardGate::Kind::Up, f, p);
        if (!frame()) return;
      }
    } else if (r < 57) {  // drag between two spots
      drag(point(), point(), uniform(0.1, 1.2));
    } else if (r < 65) {
      rub();
    } else if (r < 75) {  // press and hold
      Vec2 p = point();
      touch(CardGate::Kind::Down, f, p);
      wait(uniform(0.3, 3));
      touch(CardGate::Kind::Up, f, p);
      frame();
    } else if (r < 78) {  // back press
      in.keyDown(Key::Escape);
      if (!frame()) return;
      in.keyUp(Key::Escape);
      frame();
    } else if (r < 80) {  // a phone's back gesture
      in.back(Key::Escape);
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
        touch(CardGate::Kind::Down, f, p);
        touch(CardGate::Kind::Up, f, p);
        bool back = pick(4) == 0;
        if (back) in.keyDown(Key::Escape);
        if (!frame()) return;
        if (back) in.keyUp(Key::Escape);
      }
    } else if (r < 95) {
      palm();
    } else {
      wait(uniform(0.2, 4));
    }
  }

 public:
  long long touches = 0;

 private:
  GameSession& s_;
  HeadlessHost& host_;
  std::mt19937 rng_;
  long long& frames_;
  CardGate gate_;
  int fingers_ = 0;
  std::set<int> down_;  // fingers down now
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
    monkey.play(playSeconds(), watch);
    out.leftIn = session.engine().sceneName();
    if (!session.engine().failed() && !monkey.finish(kFinishSeconds, watch))
      out.dead = "\"" + session.engine().sceneName() + "\" never moved on after the monkey";
    out.touches = monkey.touches;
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

// GLOOP_MONKEY_FIRST=K starts at seed K (long runs split over processes).
uint32_t firstSeed() {
  const char* n = std::getenv("GLOOP_MONKEY_FIRST");
  return n && std::atoi(n) > 0 ? static_cast<uint32_t>(std::atoi(n)) : 1u;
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
  long long runs = 0, touches = 0;
  std::map<std::string, int> leftIn;
  for (const auto& [store, values] : stores()) {
    for (uint32_t seed = firstSeed(); seed < firstSeed() + seedCount(); ++seed) {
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
      EXPECT_EQ(o.dead, "") << where << "\n" << o.lastLines;
      ++runs;
      touches += o.touches;
      ++leftIn[o.leftIn];
      if (seed == firstSeed()) {  // the same seed plays the same game
        Outcome again = play(c);
        EXPECT_EQ(again.lines, o.lines) << where;
        EXPECT_EQ(again.hash, o.hash) << where;
      }
    }
  }
  std::cout << "monkey " << scene << ": " << runs << " runs, " << touches << " touches, left off in";
  for (const auto& [name, n] : leftIn) std::cout << " " << name << " " << n;
  std::cout << "\n";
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
