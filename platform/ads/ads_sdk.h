#pragma once
// The advertising SDK as the facade sees it. Every call returns at once;
// completions arrive later, on the main thread, from step().
#include <functional>
#include <string>
#include <vector>

namespace gloop {

class Broadcast;

// What the game sends with every ad it asks for.
struct AdRequest {
  std::vector<std::string> keywords;                        // "game"
  std::vector<std::pair<std::string, std::string>> extras;  // "npa" = "1" without consent
};

// The advertising SDK as the game uses it; away from a phone, StandInSdk plays its part.
class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  // Starts initialisation with the mediation partner's consent value.
  virtual void initialise(bool consent, std::function<void()> done) = 0;

  // A full-width banner at the top edge. Failure is reported through `failed`.
  virtual void loadBanner(const std::string& unit, const AdRequest& request,
                          std::function<void(std::string)> failed) = 0;
  // Shows the banner loadBanner asked for.
  virtual void showBanner() = 0;
  // Hides the banner.
  virtual void hideBanner() = 0;

  // What an interstitial tells: loaded and ready, failed with a reason, or closed by the player.
  struct InterstitialCallbacks {
    std::function<void()> loaded;
    std::function<void(std::string)> failed;
    std::function<void()> closed;
  };
  virtual void loadInterstitial(const std::string& unit, const AdRequest& request,
                                InterstitialCallbacks callbacks) = 0;
  // Whether a loaded interstitial waits to be shown.
  virtual bool interstitialReady() const = 0;
  // Shows the ready interstitial full screen; `closed` follows when it goes.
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
