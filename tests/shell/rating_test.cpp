/*
 * Follows the rating prompt from the counted arrival to the store page. A small scene holds the
 * trial script, the rating box and the Next button, and each arrival ends with either the box
 * shown or Next enabled. The stored counter and the "rated" flag decide which, so the tests set or
 * read them in the fixture's store around a boot. Answering Yes builds a link from the package id
 * in the settings; a refused id is logged, and a good one has to pass the grown-up gate before the
 * link opens.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/grown_up_gate.h"
#include "shell/rate_us.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

TEST(RateUs, StoreLinkAcceptsOnlyAPackageId) {
  struct Case {
    std::string id;
    bool ok;
  } cases[] = {
      {"com.gloopstudio.gloop", true}, {"com.example_kids.Gloop2", true}, {"", false},
      {"com.x&referrer=evil", false},  {"com.x/../../etc", false},        {"com x", false},
      {"javascript:alert(1)", false},  {"com.x\nmarket://other", false},  {std::string(300, 'a'), false}};
  for (const Case& c : cases) {
    std::string link = RateUs::storeLink(c.id);
    // An empty link is how storeLink refuses an id, so the cases with '&', '/', a space or a line
    // break must all give one.
    EXPECT_EQ(link.empty(), !c.ok) << c.id;
    if (c.ok) {
      EXPECT_EQ(link, "market://details?id=" + c.id);
    }
  }
}

// Next starts disabled and the box inactive, so a test that finds either changed knows the scripts
// did it.
const char* kRateScene = R"({"objects": [
  {"name": "Next", "sprite": {"image": "a"}, "button": {"handler": "again", "target": "Trial", "enabled": false, "size": [2, 1]}},
  {"name": "Trial", "scripts": [{"type": "RatePromptTrial", "rateUsBox": "RateBox", "next": "Next"}]},
  {"name": "RateBox", "active": false, "scripts": [{"type": "RateUs", "rateUsBox": "RateBox"}]}
]})";

struct Arrival {
  bool network;
  bool panel;  // shown at this arrival
  int counter;
};

// The panel shows on odd arrivals counted across launches; arrivals without
// network count too and shift the parity.
TEST(RatingPrompt, ParityAcrossLaunches) {
  EngineFixture f;
  f.addScene("ratetest", kRateScene);
  const Arrival arrivals[] = {
      {true, true, 1}, {true, false, 2}, {false, false, 3}, {true, false, 4}, {true, true, 5}};
  // The store lives through relaunch, so the counter runs on. The third arrival makes it 3, which
  // is odd, but without network no panel shows; the fourth makes it 4, and only the fifth shows
  // the panel again.
  for (const Arrival& a : arrivals) {
    SCOPED_TRACE(a.counter);
    f.relaunch();
    f.host.network = a.network;
    f.boot();
    f.frames(1);
    EXPECT_EQ(f.store.get("rateUsCheck"), a.counter);
    EXPECT_EQ(f.object("RateBox").activeSelf(), a.panel);
    EXPECT_EQ(f.object("Next").get<TapButton>()->enabled(), !a.panel);
    EXPECT_EQ(f.recorder.has("log Error. Check internet connection!"), !a.network);
    // Cleared for each arrival, or the third one's connection error would still be found in the
    // fourth.
    f.recorder.clear();
  }
}

TEST(RatingPrompt, RatedStopsTheCounterAndThePanel) {
  EngineFixture f;
  f.addScene("ratetest", kRateScene);
  f.store.set("rated", 1);
  // At 4, one more counted arrival would give 5, an odd number that shows the panel, so this start
  // would expose a counter that still runs.
  f.store.set("rateUsCheck", 4);
  f.boot();
  f.frames(1);
  EXPECT_EQ(f.store.get("rateUsCheck"), 4);
  EXPECT_FALSE(f.object("RateBox").activeSelf());
  EXPECT_TRUE(f.object("Next").get<TapButton>()->enabled());
}

TEST(RatingPrompt, YesWithABrokenPackageIdOpensNothing) {
  EngineFixture f;
  f.settings.set("storePackageId", "com.x&url=http://evil");
  f.addScene("ratetest", kRateScene);
  f.boot();
  f.frames(1);
  ASSERT_TRUE(f.object("RateBox").activeSelf());
  dynamic_cast<Script*>(f.object("RateBox").getByType("RateUs"))->call("BtnYes");
  EXPECT_TRUE(f.recorder.with("open ").empty());
  EXPECT_EQ(f.recorder.with("log rate us: storePackageId").size(), 1u);
  EXPECT_EQ(f.store.get("rated"), 1);  // the answer still counts
  EXPECT_TRUE(f.object("Next").get<TapButton>()->enabled());
  EXPECT_FALSE(f.object("RateBox").activeSelf());
}

TEST(RatingPrompt, YesOpensTheStorePageFromTheSettings) {
  EngineFixture f;
  f.addScene("ratetest", kRateScene);
  f.boot();
  f.frames(1);
  dynamic_cast<Script*>(f.object("RateBox").getByType("RateUs"))->call("BtnYes");
  EXPECT_TRUE(f.recorder.with("open ").empty());  // not before the grown-up gate
  auto* gate = f.object("GrownUpGate").get<GrownUpGate>();
  // The keys are looked up while the gate is up, one for each digit of the sum, with a pause after
  // each tap.
  for (char c : std::to_string(gate->first + gate->second)) {
    Vec3 key = f.object(std::string("GateKey") + c).position();
    f.tap({key.x, key.y});
    f.seconds(0.3);
  }
  Vec3 ok = f.object("GateOk").position();
  f.tap({ok.x, ok.y});
  EXPECT_TRUE(f.recorder.has("open market://details?id=com.example.test"));
}

}  // namespace
}  // namespace gloop::testing
