#pragma once
// The advertising SDK as the facade sees it. Every call returns at once;
// completions arrive later, on the main thread, from step().
#include <functional>
#include <string>
#include <vector>

namespace gloop {

class Broadcast;

struct AdRequest {
  std::vector<std::string> keywords;                        // "game"
  std::vector<std::pair<std::string, std::string>> extras;  // "npa" = "1" without consent
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  // Starts initialisation with the mediation partner's consent value.
  virtual void initialise(bool consent, std::function<void()> done) = 0;

  // A full-width banner at the top edge. Failure is reported through `failed`.
  virtual void loadBanner(const std::string& unit, const AdRequest& request,
                          std::function<void(std::string)> failed) = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;

  struct InterstitialCallbacks {
    std::function<void()> loaded;
    std::function<void(std::string)> failed;
    std::function<void()> closed;
  };
  virtual void loadInterstitial(const std::string& unit, const AdRequest& request,
                                InterstitialCallbacks callbacks) = 0;
  virtual bool interstitialReady() const = 0;
  virtual void showInterstitial() = 0;

  // Delivers what became due in this frame (engine frame step 7).
  virtual void step(double dt) = 0;
  // What a windowed backend draws: the banner strip and the interstitial card.
  virtual bool bannerVisible() const = 0;
  virtual bool interstitialVisible() const = 0;
  // The player closes the interstitial card (a tap on it in a window).
  virtual void closeInterstitial() = 0;
};

}  // namespace gloop
