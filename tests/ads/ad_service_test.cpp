// The advertising facade on a running engine with the stand-in SDK.
#include "shell/ads/ad_service.h"

#include <gtest/gtest.h>

#include "tests/ads/sdk_recorder.h"
#include "tests/support/engine_fixture.h"

namespace gloop {
namespace {

using Lines = std::vector<std::string>;

// An engine whose process scene keeps one AdService, and an empty first scene.
struct World {
  testing::EngineFixture f;
  testing_support::SdkRecorder sdk;

  World() {
    f.settings.setList("interstitialAdUnits", {"inter-a", "inter-b", "inter-c"});
    f.addScene(std::string(kProcessScene),
               R"({"objects": [{"name": "Ads", "keep": "AdService", "scripts": [{"type": "AdService"}]}]})");
    f.addScene("mainmenu", R"({"objects": []})");
    f.sdkEvents.add(&sdk);
  }
  // Swaps in an engine over another SDK, before boot.
  void useSdk(AdsSdk& other) {
    f.engine.reset();
    f.engine = std::make_unique<Engine>(EngineSetup{f.host, f.settings, f.store, other, f.scripts, f.scenes});
    f.engine->events().add(&f.recorder);
  }
  AdService& ads() {
    if (!AdService::live(*f.engine)) {
      f.boot();
      if (f.engine->failed()) throw std::runtime_error(f.engine->failure());
    }
    return *AdService::live(*f.engine);
  }
  // The units of interstitial load requests, in order.
  Lines interstitialLoads() const {
    Lines out;
    for (const auto& l : sdk.lines)
      if (l.starts_with("load unit=inter-")) out.push_back(l.substr(10, l.find(' ', 10) - 10));
    return out;
  }
};

struct Ads : ::testing::Test, World {};

TEST_F(Ads, InstanceIsTheKeptFacade) {
  EXPECT_EQ(AdService::live(*f.engine), nullptr) << "not booted yet";
  AdService& a = ads();
  EXPECT_EQ(&a, f.engine->keeper("AdService")->get<AdService>());
  f.relaunch();
  EXPECT_EQ(AdService::live(*f.engine), nullptr) << "a new run, no facade until it boots";
}

// A facade that the scene data does not mark follows the keeper's rule too.
TEST(AdsKeeper, AnUnmarkedFacadeIsKeptOnceAndALaterCopyRemovesItself) {
  const char* kScene = R"({"objects": [{"name": "Ads", "scripts": [{"type": "AdService"}]}]})";
  testing::EngineFixture f;
  f.addScene("a", kScene);
  f.addScene("b", R"({"objects": []})");
  f.boot();
  f.frames(1);
  AdService* first = AdService::live(*f.engine);
  ASSERT_NE(first, nullptr);
  for (const char* s : {"b", "a"}) {
    f.engine->loadScene(s);
    f.frames(2);
  }
  EXPECT_EQ(AdService::live(*f.engine), first);
  int facades = 0;
  for (GameObject* o : f.engine->objects()) facades += o->name() == "Ads" && !o->destroyed();
  EXPECT_EQ(facades, 1);
}

TEST_F(Ads, ConsentDecidesPersonalisedRequests) {
  struct Case {
    std::optional<int32_t> consentSet;
    bool consent;
  };
  for (Case c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
    World t;
    if (c.consentSet) t.f.store.set("ConsentSet", *c.consentSet);
    t.ads().initialise();
    t.f.seconds(0.5);
    std::string npa = c.consent ? "" : " npa=1";
    EXPECT_EQ(t.sdk.lines,
              (Lines{std::string("initialised consent=") + (c.consent ? "true" : "false"),
                     "load unit=inter-a keyword=game" + npa, "load unit=test-banner keyword=game" + npa}))
        << "ConsentSet " << (c.consentSet ? std::to_string(*c.consentSet) : "absent");
  }
}

TEST_F(Ads, ConsentIsReadAtEachRequest) {
  f.store.set("ConsentSet", 1);
  ads().initialise();
  f.seconds(0.5);
  f.store.set("ConsentSet", 0);  // the player declined later
  f.seconds(0.5);
  ads().showInterstitial();
  f.seconds(1.0);
  EXPECT_EQ(sdk.lines.back(), "load unit=inter-b keyword=game npa=1");
}

TEST_F(Ads, InitialiseStartsOnceWhetherPendingOrDone) {
  AdService& a = ads();
  a.initialise();
  a.initialise();  // same frame
  f.seconds(0.25);
  a.initialise();  // while under way
  f.seconds(0.25);
  EXPECT_TRUE(a.initialised());
  a.initialise();  // after completion
  f.seconds(5);
  EXPECT_EQ(f.recorder.count("ad initialise"), 4) << "every call is still reported";
  EXPECT_EQ(f.recorder.count("sdk initialised"), 1);
  EXPECT_EQ(f.recorder.count("sdk banner-shown"), 1);
  EXPECT_EQ(interstitialLoads(), Lines{"inter-a"});
}

// An SDK that reports its completion twice, as some do.
class EchoingSdk : public StandInSdk {
 public:
  using StandInSdk::StandInSdk;
  void initialise(bool consent, std::function<void()> done) override {
    StandInSdk::initialise(consent, done);
    StandInSdk::initialise(consent, done);
  }
};

TEST_F(Ads, CompletionIsHandledOnce) {
  EchoingSdk echoing(f.sdkEvents, StandInSdk::Mode::Ready, true);
  useSdk(echoing);
  ads().initialise();
  f.seconds(2);
  EXPECT_EQ(sdk.lines,
            (Lines{"initialised consent=false", "load unit=inter-a keyword=game npa=1",
                   "load unit=test-banner keyword=game npa=1", "initialised consent=false", "banner-shown"}));
}

TEST_F(Ads, InterstitialsRotateAndWrapAfterCloseAndAfterFailure) {
  AdService& a = ads();
  auto closeOne = [&] {
    f.seconds(0.5);  // loaded
    a.showInterstitial();
    f.seconds(1.0);  // the headless card closes itself
  };
  f.sdk->failNextLoad("no fill", "inter-a");
  a.initialise();
  f.seconds(0.5);  // initialised, inter-a requested
  f.seconds(0.5);  // inter-a failed, inter-b requested
  EXPECT_EQ(a.interstitialIndex(), 1u);
  EXPECT_TRUE(f.recorder.has("log ads: interstitial inter-a failed to load: no fill"));
  f.sdk->failNextLoad("timeout", "inter-c");
  closeOne();  // b closed, c requested
  EXPECT_EQ(a.interstitialIndex(), 2u);
  f.seconds(0.5);  // c failed: wraps to a
  EXPECT_EQ(a.interstitialIndex(), 0u);
  closeOne();  // a -> b
  closeOne();  // b -> c
  closeOne();  // c -> a: wraps after a close
  EXPECT_EQ(a.interstitialIndex(), 0u);
  EXPECT_EQ(interstitialLoads(),
            (Lines{"inter-a", "inter-b", "inter-c", "inter-a", "inter-b", "inter-c", "inter-a"}));
  EXPECT_EQ(f.recorder.count("sdk interstitial-shown"), 4);
}

TEST_F(Ads, ShowInterstitialNeedsALoadedOne) {
  AdService& a = ads();
  a.showInterstitial();  // before initialising
  a.initialise();
  f.seconds(0.5);
  a.showInterstitial();  // requested, not loaded yet: no waiting, no retry
  f.seconds(3);
  EXPECT_EQ(f.recorder.count("sdk interstitial-shown"), 0);
  a.showInterstitial();
  EXPECT_EQ(f.recorder.count("sdk interstitial-shown"), 1);
  EXPECT_EQ(f.recorder.count("ad showInterstitial"), 3);
}

TEST_F(Ads, BannerCallsBeforeCompletionDoNothing) {
  AdService& a = ads();
  a.initialise();
  a.showBanner();
  a.hideBanner();  // would keep the coming banner hidden if it reached the SDK
  f.seconds(0.5 - 1.0 / 60);
  EXPECT_FALSE(f.sdk->bannerVisible());
  f.seconds(1.0 / 60);  // completion: banner created and requested
  f.seconds(0.5);
  EXPECT_TRUE(f.sdk->bannerVisible());
  a.hideBanner();
  EXPECT_FALSE(f.sdk->bannerVisible());
  a.showBanner();
  EXPECT_TRUE(f.sdk->bannerVisible());
  EXPECT_EQ(f.recorder.with("ad "),
            (Lines{"ad initialise", "ad showBanner", "ad hideBanner", "ad hideBanner", "ad showBanner"}));
}

TEST_F(Ads, FailedBannerIsOnlyLogged) {
  AdService& a = ads();
  f.sdk->failNextLoad("no fill", "test-banner");
  a.initialise();
  f.seconds(1.0);
  EXPECT_TRUE(f.recorder.has("log ads: banner test-banner failed to load: no fill"));
  a.showBanner();
  f.seconds(5);
  EXPECT_FALSE(f.sdk->bannerVisible());
  EXPECT_EQ(f.recorder.count("sdk load"), 2) << "no second banner request";
  EXPECT_EQ(a.interstitialIndex(), 0u);
}

TEST_F(Ads, NeverInitialisingSdkLeavesAdsOff) {
  StandInSdk never(f.sdkEvents, StandInSdk::Mode::Never, true);
  useSdk(never);
  AdService& a = ads();
  a.initialise();
  f.seconds(30);
  a.initialise();
  a.showBanner();
  a.showInterstitial();
  f.seconds(30);
  EXPECT_FALSE(a.initialised());
  EXPECT_TRUE(sdk.lines.empty());
  EXPECT_FALSE(never.bannerVisible());
}

TEST(AdsSettings, AMissingSettingIsLoggedAndAdsStayOff) {
  struct Case {
    const char* name;
    void (*apply)(Settings&);
    const char* log;
  };
  const Case cases[] = {
      {"no banner", [](Settings& s) { s = Settings::parse(R"({"interstitialAdUnits": ["a"]})", "t"); },
       "log ads: settings need \"bannerAdUnit\" (a text); ads stay off"},
      {"no interstitials", [](Settings& s) { s = Settings::parse(R"({"bannerAdUnit": "b"})", "t"); },
       "log ads: settings need \"interstitialAdUnits\" (a list of texts); ads stay off"},
      {"empty list", [](Settings& s) { s.setList("interstitialAdUnits", {}); },
       "log ads: settings need \"interstitialAdUnits\" (a list of texts); ads stay off"},
      {"empty id",
       [](Settings& s) {
         s.setList("interstitialAdUnits", {"a", ""});
       },
       "log ads: settings need \"interstitialAdUnits\" without empty ids; ads stay off"},
  };
  for (const Case& c : cases) {
    testing::EngineFixture f;
    c.apply(f.settings);
    f.addScene(std::string(kProcessScene),
               R"({"objects": [{"name": "Ads", "keep": "AdService", "scripts": [{"type": "AdService"}]}]})");
    f.addScene("mainmenu", R"({"objects": []})");
    f.boot();
    AdService::live(*f.engine)->initialise();
    AdService::live(*f.engine)->initialise();
    f.seconds(2);
    EXPECT_EQ(f.recorder.with("log "), Lines{c.log}) << c.name;
    EXPECT_TRUE(f.recorder.with("sdk ").empty()) << c.name;
  }
}

}  // namespace
}  // namespace gloop
