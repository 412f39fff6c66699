#pragma once
// The ads SDK on desktop, on the page and in the simulator: no network, no
// real advertisements, but the same asynchronous life as a real one, driven
// only by step(dt) so that a simulated run repeats exactly. What it does is
// told through onSdk events:
//   "initialised" (consent)          0.5 s after initialise, never in Mode::Never
//   "load" (unit, keyword, npa...)   when a banner or interstitial is requested
//   "load-failed" (unit, reason)     0.5 s later, after failNextLoad or when the
//                                    network was unreachable at the request
//   "banner-shown", "banner-hidden"  when the strip appears or goes
//   "interstitial-shown", "interstitial-closed"
// An ad is loaded 0.5 s after its request. The banner shows itself once loaded
// unless hidden, as a real banner view does. The interstitial card stays until
// closeInterstitial(); headless, it closes itself 1 s after it was shown.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ads_sdk.h"

namespace gloop {

class StandInSdk : public AdsSdk {
 public:
  enum class Mode { Ready, Never };
  static constexpr double kInitialiseSeconds = 0.5;
  static constexpr double kLoadSeconds = 0.5;
  static constexpr double kHeadlessCloseSeconds = 1.0;

  StandInSdk(Broadcast& events, Mode mode, bool headless = false);

  void initialise(bool consent, std::function<void()> done) override;
  void loadBanner(const std::string& unit, const AdRequest& request,
                  std::function<void(std::string)> failed) override;
  void showBanner() override;
  void hideBanner() override;
  void loadInterstitial(const std::string& unit, const AdRequest& request,
                        InterstitialCallbacks callbacks) override;
  bool interstitialReady() const override { return current_ && current_->loaded; }
  void showInterstitial() override;
  void step(double dt) override;
  bool bannerVisible() const override { return bannerVisible_; }
  bool interstitialVisible() const override { return showing_.has_value(); }
  void closeInterstitial() override;

  // The next load request (of `unit`, or of any unit) fails with `reason`, as
  // a real network does without a fill; queued, one per call.
  // Where the network's reachability is asked at each load request; without
  // one the network is always there.
  void setNetwork(std::function<bool()> reachable) { network_ = std::move(reachable); }
  void failNextLoad(std::string reason, std::string unit = "") {
    failures_.push_back({std::move(unit), std::move(reason)});
  }
  bool initialised() const { return initialised_; }

 private:
  struct Due {
    double at;
    uint64_t order;
    std::function<void()> fn;
  };
  struct Interstitial {
    uint64_t id;
    bool loaded = false;
    InterstitialCallbacks callbacks;
  };
  void after(double seconds, std::function<void()> fn);
  // Announces the request; returns the failure it will meet, if any.
  std::optional<std::string> request(const std::string& unit, const AdRequest& request);
  void updateBanner();

  Broadcast& events_;
  Mode mode_;
  bool headless_;
  double now_ = 0;
  uint64_t order_ = 0;
  std::vector<Due> due_;
  struct Failure {
    std::string unit, reason;
  };
  std::function<bool()> network_;
  std::deque<Failure> failures_;
  bool initialised_ = false;

  uint64_t nextId_ = 1;
  uint64_t bannerId_ = 0;  // 0: no banner
  bool bannerLoaded_ = false, bannerWanted_ = true, bannerVisible_ = false;
  std::optional<Interstitial> current_;  // loading or ready
  std::optional<Interstitial> showing_;  // on screen
};

}  // namespace gloop
