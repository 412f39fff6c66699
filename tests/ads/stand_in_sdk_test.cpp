// The stand-in SDK on its own: timing by steps, events, card and banner state.
#include "platform/ads/stand_in_sdk.h"

#include <gtest/gtest.h>

#include "tests/ads/sdk_recorder.h"

namespace gloop {
namespace {

using Lines = std::vector<std::string>;
constexpr double kDt = 1.0 / 60;

// The SDK with a recorder listening to its events. Members are built in the order declared, so
// events exists before sdk's constructor is handed it. The recorder is added in the constructor's
// body, before a test can make its first call.
struct Sdk {
  Broadcast events;
  testing_support::SdkRecorder rec;
  StandInSdk sdk;
  explicit Sdk(StandInSdk::Mode mode = StandInSdk::Mode::Ready, bool headless = false)
      : sdk(events, mode, headless) {
    events.add(&rec);
  }
  void run(double seconds) {
    // Adding 0.5 rounds to the nearest whole step, so floating-point error cannot drop one: 0.5 -
    // kDt seconds gives about 29 + 0.5, cut to 29 steps, and a further kDt gives exactly one more.
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) sdk.step(kDt);
  }
};

const AdRequest kPlain{{"game"}, {}};
const AdRequest kNpa{{"game"}, {{"npa", "1"}}};

TEST(StandInSdk, InitialisesHalfASecondLater) {
  for (bool consent : {true, false}) {
    Sdk s;
    int done = 0;
    s.sdk.initialise(consent, [&] { ++done; });
    // 29 of the 30 steps in half a second: the callback must still be waiting, and the next single
    // step must bring it.
    s.run(0.5 - kDt);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(s.rec.lines.empty());
    s.run(kDt);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(s.rec.take(), Lines{std::string("initialised consent=") + (consent ? "true" : "false")});
    // Further steps must not run the callback again.
    s.run(5);
    EXPECT_EQ(done, 1);
  }
}

TEST(StandInSdk, NeverModeNeverInitialises) {
  Sdk s(StandInSdk::Mode::Never);
  bool done = false;
  s.sdk.initialise(true, [&] { done = true; });
  s.run(120);
  EXPECT_FALSE(done);
  EXPECT_FALSE(s.sdk.initialised());
  EXPECT_TRUE(s.rec.lines.empty());
}

TEST(StandInSdk, InterstitialLoadsShowsAndStaysUntilClosed) {
  Sdk s;
  int loaded = 0, closed = 0;
  // FAIL returns from the lambda alone, not from the test, but it still marks the test as failed.
  s.sdk.loadInterstitial("unit-a", kNpa, {[&] { ++loaded; }, [](std::string) { FAIL(); }, [&] { ++closed; }});
  // The line is recorded by the call itself, before any step. A load that succeeds adds no line of
  // its own, as the empty list after the half second shows.
  EXPECT_EQ(s.rec.take(), Lines{"load unit=unit-a keyword=game npa=1"});
  s.sdk.showInterstitial();  // not loaded yet: nothing
  s.run(0.5 - kDt);
  EXPECT_FALSE(s.sdk.interstitialReady());
  s.run(kDt);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(s.sdk.interstitialReady());
  EXPECT_TRUE(s.rec.lines.empty());

  s.sdk.showInterstitial();
  EXPECT_TRUE(s.sdk.interstitialVisible());
  EXPECT_FALSE(s.sdk.interstitialReady()) << "a shown interstitial is used up";
  // The one loaded interstitial is already in use, so this call adds no second
  // "interstitial-shown".
  s.sdk.showInterstitial();
  EXPECT_EQ(s.rec.take(), Lines{"interstitial-shown"});
  s.run(30);
  EXPECT_TRUE(s.sdk.interstitialVisible()) << "a windowed card waits for the player";
  s.sdk.closeInterstitial();
  // Closing again does nothing: the callback has run once and one event is recorded.
  s.sdk.closeInterstitial();
  EXPECT_FALSE(s.sdk.interstitialVisible());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(s.rec.take(), Lines{"interstitial-closed"});
}

TEST(StandInSdk, HeadlessCardClosesItselfAndTheNextLoadCanStartFromTheCallback) {
  Sdk s(StandInSdk::Mode::Ready, /*headless=*/true);
  int closed = 0;
  // Declared outside the first callback, which captures it by reference, so it is still alive when
  // the card closes during run(). The null callbacks show that loaded and failed may be left out.
  AdsSdk::InterstitialCallbacks again{nullptr, nullptr, [&] { ++closed; }};
  s.sdk.loadInterstitial("unit-a", kPlain, {nullptr, nullptr, [&] {
                                              ++closed;
                                              s.sdk.loadInterstitial("unit-b", kPlain, again);
                                            }});
  s.run(0.5);
  s.sdk.showInterstitial();
  // 59 steps leave the card up; the 60th closes it and runs the callback, which starts the second
  // load inside that step.
  s.run(1.0 - kDt);
  EXPECT_TRUE(s.sdk.interstitialVisible());
  s.run(kDt);
  EXPECT_FALSE(s.sdk.interstitialVisible());
  EXPECT_EQ(closed, 1);
  // The second load takes its own half second from the close. Its card is not shown, so closed
  // stays at 1.
  s.run(0.5);
  EXPECT_TRUE(s.sdk.interstitialReady());
  EXPECT_EQ(s.rec.take(), (Lines{"load unit=unit-a keyword=game", "interstitial-shown", "interstitial-closed",
                                 "load unit=unit-b keyword=game"}));
}

TEST(StandInSdk, FailedLoadsReportTheirReason) {
  Sdk s;
  std::string bannerWhy, interstitialWhy;
  // Failures queue up and are used in the order the loads are made: the banner gets "no fill", the
  // interstitial "timeout".
  s.sdk.failNextLoad("no fill");
  s.sdk.failNextLoad("timeout");
  s.sdk.loadBanner("banner-1", kPlain, [&](std::string why) { bannerWhy = why; });
  s.sdk.loadInterstitial("unit-a", kPlain,
                         {[] { FAIL(); }, [&](std::string why) { interstitialWhy = why; }, {}});
  s.run(0.5);
  EXPECT_EQ(bannerWhy, "no fill");
  EXPECT_EQ(interstitialWhy, "timeout");
  EXPECT_FALSE(s.sdk.bannerVisible());
  EXPECT_FALSE(s.sdk.interstitialReady());
  // Both loads are recorded at once and both failures only half a second later, hence the two
  // pairs.
  EXPECT_EQ(s.rec.take(),
            (Lines{"load unit=banner-1 keyword=game", "load unit=unit-a keyword=game",
                   "load-failed unit=banner-1 reason=no fill", "load-failed unit=unit-a reason=timeout"}));
}

TEST(StandInSdk, BannerShowsOnceLoadedUnlessHidden) {
  Sdk s;
  s.sdk.loadBanner("banner-1", kPlain, {});
  s.sdk.showBanner();
  EXPECT_FALSE(s.sdk.bannerVisible()) << "nothing to show before it has loaded";
  s.run(0.5);
  EXPECT_TRUE(s.sdk.bannerVisible());
  s.sdk.hideBanner();
  // A second hide records nothing, so "banner-hidden" appears once below.
  s.sdk.hideBanner();
  EXPECT_FALSE(s.sdk.bannerVisible());
  s.sdk.showBanner();
  EXPECT_EQ(s.rec.take(),
            (Lines{"load unit=banner-1 keyword=game", "banner-shown", "banner-hidden", "banner-shown"}));

  // Hiding while the load is still under way must hold when it completes. The hide itself leaves
  // no line, as no banner was up.
  Sdk hidden;
  hidden.sdk.loadBanner("banner-1", kPlain, {});
  hidden.sdk.hideBanner();
  hidden.run(1);
  EXPECT_FALSE(hidden.sdk.bannerVisible());
  EXPECT_EQ(hidden.rec.take(), Lines{"load unit=banner-1 keyword=game"});
}

}  // namespace
}  // namespace gloop
