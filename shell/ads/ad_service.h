#pragma once
// The advertising facade every scene calls: one per process, on the object the
// scene data keeps as "AdService". Every call returns at once and reports
// nothing back; the SDK's completions arrive later through the engine's frame.
// Ad unit ids come from the settings ("bannerAdUnit", "interstitialAdUnits").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ads_sdk.h"
#include "platform/script.h"

namespace gloop {

class Engine;

// What the scenes ask of advertising.
class Advertising {
 public:
  virtual ~Advertising() = default;
  virtual void initialise() = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual void showInterstitial() = 0;

  // The engine's live facade; without one (a scene tried on its own), a
  // service that does nothing.
  static Advertising& of(const Engine& engine);
  static Advertising& of(const Component& by);
};

class AdService : public ScriptOf<AdService>, public Advertising {
 public:
  static constexpr std::string_view kType = "AdService";
  static void describe(Describe<AdService>& d);
  // The engine's live facade, or nullptr when there is none.
  static AdService* live(const Engine& engine);

  AdService();
  ~AdService() override;
  void start() override;

  void initialise() override;
  void showBanner() override;
  void hideBanner() override;
  void showInterstitial() override;

  bool initialised() const { return state_ == State::Initialised; }
  size_t interstitialIndex() const { return index_; }

 private:
  enum class State { Idle, Pending, Initialised, Off };
  bool readSettings();
  bool consent() const;
  AdRequest request() const;
  void completed();
  void loadInterstitial();
  void interstitialEnded(uint64_t generation);

  State state_ = State::Idle;
  std::string bannerUnit_;
  std::vector<std::string> interstitialUnits_;
  bool bannerExists_ = false;
  bool interstitialExists_ = false;
  size_t index_ = 0;
  uint64_t generation_ = 0;  // of the current interstitial, so each ends once
  // SDK callbacks hold a weak handle: they may outlive this facade.
  std::shared_ptr<AdService*> self_;
};

}  // namespace gloop
