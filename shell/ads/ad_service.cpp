/*
 * Starts the ads SDK once, then keeps one banner and a rotating interstitial loaded for the
 * scenes. The state goes from Idle to Pending and, when the SDK reports back, to Initialised;
 * unusable settings lead to Off instead. Each interstitial that fails or closes makes way for the
 * next unit in the list. Show and hide calls made before the first load are passed to the engine's
 * events but do not reach the SDK.
 */
#include "shell/ads/ad_service.h"

#include "platform/engine.h"
#include "platform/script.h"
#include "platform/settings.h"
#include "platform/store/progress_store.h"

namespace gloop {

void AdService::describe(Describe<AdService>& d) {
  d.method("initialise", &AdService::initialise)
      .method("showBanner", &AdService::showBanner)
      .method("hideBanner", &AdService::hideBanner)
      .method("showInterstitial", &AdService::showInterstitial);
}

AdService* AdService::live(const Engine& engine) {
  GameObject* keeper = engine.keeper(kType);
  return keeper ? keeper->get<AdService>() : nullptr;
}

namespace {
class NoAds : public Advertising {
 public:
  void initialise() override {}
  void showBanner() override {}
  void hideBanner() override {}
  void showInterstitial() override {}
};
}  // namespace

Advertising& Advertising::of(const Engine& engine) {
  static NoAds none;  // holds nothing: every call does nothing
  if (AdService* facade = AdService::live(engine)) return *facade;
  return none;
}

Advertising& Advertising::of(const Component& by) { return of(by.engine()); }

// The shared pointer lives and dies with this facade. SDK callbacks keep weak copies, so after
// destruction lock() fails and they do nothing.
AdService::AdService() : self_(std::make_shared<AdService*>(this)) {}
AdService::~AdService() = default;

// Scene data normally marks the facade ("keep"); this also covers a copy that is
// not marked: the first stays for the whole run, a later one removes itself.
void AdService::start() { engine().keepOnce(gameObject(), kType); }

bool AdService::readSettings() {
  const Settings& s = engine().settings();
  bannerUnit_ = s.text("bannerAdUnit");
  interstitialUnits_ = s.list("interstitialAdUnits");
  std::string missing;
  if (bannerUnit_.empty()) missing = "\"bannerAdUnit\" (a text)";
  // Refusing an empty list here is what lets loadInterstitial index the list and interstitialEnded
  // divide by its size.
  if (interstitialUnits_.empty())
    missing += (missing.empty() ? "" : " and ") + std::string("\"interstitialAdUnits\" (a list of texts)");
  for (const auto& unit : interstitialUnits_)
    if (unit.empty() && missing.empty()) missing = "\"interstitialAdUnits\" without empty ids";
  if (missing.empty()) return true;
  engine().log("ads: settings need " + missing + "; ads stay off");
  return false;
}

// Only a stored 1 counts as consent; an unset key and a stored 0 both make request() add "npa".
bool AdService::consent() const {
  const ProgressStore& store = engine().store();
  return store.has("ConsentSet") && store.get("ConsentSet") == 1;
}

// Built afresh for each load, so a changed answer applies from the next ad loaded.
AdRequest AdService::request() const {
  AdRequest r{{"game"}, {}};
  if (!consent()) r.extras.emplace_back("npa", "1");
  return r;
}

void AdService::initialise() {
  engine().events().onAd("initialise");
  // Once under way or done, a second call starts nothing new.
  if (state_ != State::Idle) return;
  if (!readSettings()) {
    // Off is final for this facade: later calls find the state no longer Idle and do not read the
    // settings again.
    state_ = State::Off;
    return;
  }
  // Set before the SDK is called, because completed() ignores any callback that finds another
  // state.
  state_ = State::Pending;
  std::weak_ptr<AdService*> self = self_;
  engine().adsSdk().initialise(consent(), [self] {
    if (auto s = self.lock()) (*s)->completed();
  });
}

void AdService::completed() {
  // An SDK may call back more than once; only the first counts (one banner).
  if (state_ != State::Pending) return;
  state_ = State::Initialised;
  index_ = 0;
  loadInterstitial();

  bannerExists_ = true;
  std::weak_ptr<AdService*> self = self_;
  std::string unit = bannerUnit_;
  engine().adsSdk().loadBanner(unit, request(), [self, unit](std::string reason) {
    if (auto s = self.lock()) (*s)->engine().log("ads: banner " + unit + " failed to load: " + reason);
  });
}

// The callbacks carry the number of their own load. If load 1 fails, load 2 starts, and a late
// "closed" from load 1 no longer matches and is dropped.
void AdService::loadInterstitial() {
  interstitialExists_ = true;
  uint64_t generation = ++generation_;
  std::weak_ptr<AdService*> self = self_;
  std::string unit = interstitialUnits_[index_];
  AdsSdk::InterstitialCallbacks callbacks;
  callbacks.failed = [self, unit, generation](std::string reason) {
    if (auto s = self.lock()) {
      (*s)->engine().log("ads: interstitial " + unit + " failed to load: " + reason);
      (*s)->interstitialEnded(generation);
    }
  };
  callbacks.closed = [self, generation] {
    if (auto s = self.lock()) (*s)->interstitialEnded(generation);
  };
  engine().adsSdk().loadInterstitial(unit, request(), std::move(callbacks));
}

void AdService::interstitialEnded(uint64_t generation) {
  if (generation != generation_) return;  // an old one, already replaced
  // Wraps round: three units are used in the order 0, 1, 2, 0, and a single unit is loaded again.
  index_ = (index_ + 1) % interstitialUnits_.size();
  loadInterstitial();
}

void AdService::showBanner() {
  engine().events().onAd("showBanner");
  // The flag says that a load was requested, not that it succeeded.
  if (bannerExists_) engine().adsSdk().showBanner();
}

void AdService::hideBanner() {
  engine().events().onAd("hideBanner");
  if (bannerExists_) engine().adsSdk().hideBanner();
}

void AdService::showInterstitial() {
  engine().events().onAd("showInterstitial");
  if (interstitialExists_ && engine().adsSdk().interstitialReady()) engine().adsSdk().showInterstitial();
}

}  // namespace gloop
