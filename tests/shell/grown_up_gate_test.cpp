// The grown-up gate against a child's hands: taps, a held key, drumming, palms
// and a random toucher, each played through the engine as touches; and what a
// grown-up sees when the link cannot open.
#include "shell/grown_up_gate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

// Both open() and opened() use this text: the gate is opened with it, and the recorder's "open "
// line must match it exactly to be counted.
constexpr const char* kLink = "market://details?id=com.example.test";

class Gate : public ::testing::Test {
 protected:
  void SetUp() override {
    f.addScene("s", R"({"objects": []})");
    f.boot();
    // Set before the first gate opens, so every test runs with it off, the palm's eight fingers
    // included.
    f.engine->setMultiTouch(false);
    f.frames(1);
    // Where everything sits (the same for every question), kept for when the gate is closed.
    open();
    // Keyed by name, so a test can turn a character of an answer straight into a key: '2' gives
    // GateKey2.
    for (int d = 0; d <= 9; ++d)
      where_["GateKey" + std::to_string(d)] = centre("GateKey" + std::to_string(d));
    where_["GateOk"] = centre("GateOk");
    where_["GateBack"] = centre("GateBack");
    // The measuring gate is closed and a frame stepped before the recorder is cleared, so its
    // lines count in no test. Otherwise the later check that a gate asked its question could be
    // met by this one.
    gate()->BtnBack();
    f.frames(1);
    f.recorder.clear();
  }
  Vec2 centre(const std::string& name) {
    Vec3 p = f.object(name).position();
    return {p.x, p.y};
  }
  // Looked up afresh on each call, since any tap may close the gate; null means that none is up.
  GrownUpGate* gate() {
    GameObject* o = f.engine->find("GrownUpGate");
    return o ? o->get<GrownUpGate>() : nullptr;
  }
  // The frame is stepped before the gate is looked up. The reference is good only while this gate
  // stays up, so read the question from it before tapping.
  GrownUpGate& open() {
    GrownUpGate::open(*f.engine, kLink);
    f.frames(1);
    return *gate();
  }
  Vec2 at(const std::string& name) { return where_.at(name); }
  // The pause is engine time stepped after the tap. With reopen set, a closed gate is opened again
  // first, so a long run of taps goes on meeting a gate.
  void tapAt(Vec2 p, double pause = 0.3) {
    if (reopen && !gate()) open();  // a child who presses Yes again
    f.tap(p);
    f.seconds(pause);
  }
  // Counts from the clear in SetUp over the whole test, so it grows from one gate to the next.
  int opened() { return f.recorder.count(std::string("open ") + kLink); }
  EngineFixture f;
  std::map<std::string, Vec2> where_;
  bool reopen = false;
};

TEST_F(Gate, TheRightAnswerTypedAsAGrownUpTypesOpensTheLinkOnce) {
  GrownUpGate& g = open();
  EXPECT_GE(g.first, 11);
  EXPECT_LE(g.first, 19);
  EXPECT_GE(g.second, 2);
  EXPECT_LE(g.second, 9);
  // The ranges above put the sum between 13 and 28, so it has two digits: 14 and 8 give "22",
  // which is GateKey2 tapped twice.
  std::string answer = std::to_string(g.first + g.second);
  for (char c : answer) tapAt(at(std::string("GateKey") + c));
  EXPECT_EQ(opened(), 0) << "not before OK";
  tapAt(at("GateOk"));
  EXPECT_EQ(opened(), 1);
  EXPECT_EQ(gate(), nullptr);
}

TEST_F(Gate, AWrongAnswerTooManyDigitsOrBackClosesItAndOpensNothing) {
  // Each entry turns the question just asked into the names of the keys to tap, because the
  // numbers differ from one gate to the next.
  const std::vector<std::function<std::vector<std::string>(const GrownUpGate&)>> tries = {
      [](const GrownUpGate& g) {  // one off
        // One above the sum is at most 29, so two digits are enough: 14 and 8 give 23, tapped as
        // GateKey2, GateKey3, GateOk.
        return std::vector<std::string>{"GateKey" + std::to_string((g.first + g.second + 1) / 10),
                                        "GateKey" + std::to_string((g.first + g.second + 1) % 10), "GateOk"};
      },
      [](const GrownUpGate&) { return std::vector<std::string>{"GateOk"}; },  // nothing typed
      [](const GrownUpGate& g) {                                              // the answer with a digit more
        // For 22 this taps 2, 2, 1 and no OK: the third digit alone must close the gate.
        std::string a = std::to_string(g.first + g.second);
        return std::vector<std::string>{"GateKey" + a.substr(0, 1), "GateKey" + a.substr(1, 1), "GateKey1"};
      },
      [](const GrownUpGate&) { return std::vector<std::string>{"GateBack"}; },
  };
  int last = 0;
  for (const auto& keys : tries) {
    GrownUpGate& g = open();
    // Packs the question into one number, 14 and 8 into 1408. The second number is below 100, so
    // two different questions can't collide, and the starting 0 matches none.
    int asked = g.first * 100 + g.second;
    EXPECT_NE(asked, last) << "a new question each time";
    last = asked;
    // The list is built once, before the first tap, so g isn't read after a tap has closed its
    // gate.
    for (const std::string& k : keys(g)) tapAt(at(k));
    EXPECT_EQ(gate(), nullptr);
  }
  EXPECT_EQ(opened(), 0);
}

TEST_F(Gate, TapsHoldsDrummingAndPalmsNeverPassIt) {
  Input& in = f.engine->input();
  reopen = true;
  const std::vector<std::pair<std::string, std::function<void()>>> hands = {
      {"the same key over and over",
       [&] {
         for (int d = 0; d <= 9; ++d)
           for (int i = 0; i < 5; ++i) tapAt(at("GateKey" + std::to_string(d)));
       }},
      {"OK and the panel over and over",
       [&] {
         for (int i = 0; i < 10; ++i) tapAt(i % 2 ? at("GateOk") : Vec2{0, 2});
       }},
      {"a finger held on each key in turn",
       [&] {
         // Presses made without tapAt don't reopen the gate, so this loop and the palm's open it
         // themselves.
         for (const char* k : {"GateKey1", "GateKey2", "GateOk"}) {
           if (!gate()) open();
           f.press(at(k));
           f.seconds(4);
           f.release(at(k));
         }
       }},
      {"drumming: keys a frame or two apart",
       [&] {
         std::mt19937 rng(7);
         // The fixed seed repeats the same drumming on each run. Draws 0 to 9 are digit keys and
         // 10 is OK, with 0, 1 or 2 frames between taps.
         for (int i = 0; i < 200; ++i) {
           int d = static_cast<int>(rng() % 11);
           tapAt(at(d == 10 ? "GateOk" : "GateKey" + std::to_string(d)),
                 static_cast<double>(rng() % 3) / 60.0);
         }
       }},
      {"a palm: many fingers down at once, held, lifted, again",
       [&] {
         for (int round = 0; round < 20; ++round) {
           if (!gate()) open();
           // Eight fingers land 0.7 apart, from x -2.9 to 2.0, on one of two heights by turns. Ids
           // such as 300 to 307 for round 3 keep each round's fingers distinct.
           for (int k = 0; k < 8; ++k)
             in.pointerDown(100 * round + k, {-2.9 + 0.7 * k, round % 2 ? -1.3 : -2.2});
           f.seconds(1.5);
           for (int k = 0; k < 8; ++k) in.pointerUp(100 * round + k, {-2.9 + 0.7 * k, -1.8});
           f.seconds(0.5);
         }
       }},
  };
  for (const auto& [name, hand] : hands) {
    SCOPED_TRACE(name);
    hand();
    EXPECT_EQ(opened(), 0);
    EXPECT_FALSE(f.recorder.with("log grown-up gate: asks").empty());
  }
}

// A child tapping about at a child's pace, anywhere on the screen, until the
// gate closes or lets them through (or 60 taps). GLOOP_GATE_TRIES sets how
// many tries (10,000 by hand; fewer in the test run).
TEST_F(Gate, ARandomToucherPassesAtMostOnceInAHundredTries) {
  const char* n = std::getenv("GLOOP_GATE_TRIES");
  // Unset, not a number, zero or negative all fall back to 600 tries.
  int tries = n && std::atoi(n) > 0 ? std::atoi(n) : 600;
  std::mt19937 rng(2027);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  int passes = 0;
  long long taps = 0;
  for (int t = 0; t < tries; ++t) {
    open();
    for (int i = 0; i < 60 && gate(); ++i, ++taps) {
      // Most taps land on the panel, where the keys are; some anywhere.
      Vec2 p =
          rng() % 4 ? Vec2{uniform(-3.8, 3.8), uniform(-2.8, 1)} : Vec2{uniform(-5.3, 5.3), uniform(-3, 3)};
      f.press(p);
      if (rng() % 5 == 0) f.seconds(uniform(0.1, 1));
      f.release(p);
      f.seconds(uniform(0.1, 0.8));
    }
    // opened() adds up over all tries: after 3 passes, a link opened in this try makes it 4, and
    // passes follows.
    if (opened() > passes) ++passes;
    // A gate still up after 60 taps is closed here, so the next try starts with a new one.
    if (GrownUpGate* g = gate()) g->BtnBack();
    f.frames(1);
  }
  std::cout << "random toucher: " << passes << " passes in " << tries << " tries, " << taps << " taps\n";
  RecordProperty("passes", passes);
  RecordProperty("tries", tries);
  // Whole numbers avoid rounding: 600 tries allow 6 passes, and a seventh fails.
  EXPECT_LE(passes * 100, tries);
}

TEST_F(Gate, WhereTheLinkCannotOpenTheGateSaysSoAndBackCloses) {
  f.host.linksOpen = false;
  GrownUpGate& g = open();
  // The right answer is typed, so only the host's refusal can keep the link from opening.
  for (char c : std::to_string(g.first + g.second)) tapAt(at(std::string("GateKey") + c));
  tapAt(at("GateOk"));
  ASSERT_NE(gate(), nullptr) << "the gate stays to say what happened";
  EXPECT_TRUE(f.object("GateCannotOpen").activeInHierarchy());
  EXPECT_FALSE(f.object("GateAsk").activeInHierarchy());
  EXPECT_TRUE(f.recorder.has("log grown-up gate: the link could not be opened here"));
  tapAt(at("GateBack"));
  EXPECT_EQ(gate(), nullptr);
}

}  // namespace
}  // namespace gloop::testing
