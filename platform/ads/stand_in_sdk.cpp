#include "platform/ads/stand_in_sdk.h"

#include <algorithm>

#include "platform/events.h"

namespace gloop {
namespace {
// Steps of 1/60 s add up to a hair under 0.5; that still counts as 0.5.
constexpr double kSlack = 1e-9;
}  // namespace

StandInSdk::StandInSdk(Broadcast& events, Mode mode, bool headless)
    : events_(events), mode_(mode), headless_(headless) {}

void StandInSdk::after(double seconds, std::function<void()> fn) {
  due_.push_back({now_ + seconds, order_++, std::move(fn)});
}

void StandInSdk::step(double dt) {
  now_ += dt;
  // What falls due runs in order; what it schedules lies in the future.
  for (;;) {
    auto next = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
      return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    if (next == due_.end() || next->at > now_ + kSlack) break;
    auto fn = std::move(next->fn);
    due_.erase(next);
    fn();
  }
}

void StandInSdk::initialise(bool consent, std::function<void()> done) {
  if (mode_ == Mode::Never) return;
  after(kInitialiseSeconds, [this, consent, done = std::move(done)] {
    initialised_ = true;
    events_.onSdk("initialised", {{"consent", consent}});
    if (done) done();
  });
}

std::optional<std::string> StandInSdk::request(const std::string& unit, const AdRequest& req) {
  std::vector<SdkField> fields{{"unit", unit}};
  std::string keywords;
  for (const auto& k : req.keywords) keywords += (keywords.empty() ? "" : ",") + k;
  if (!keywords.empty()) fields.emplace_back("keyword", keywords);
  for (const auto& [key, value] : req.extras) fields.emplace_back(key, value);
  events_.onSdk("load", fields);
  // No advertisement loads without a network, as with a real SDK.
  if (network_ && !network_()) return std::string("no network");
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    if (!it->unit.empty() && it->unit != unit) continue;
    std::string reason = std::move(it->reason);
    failures_.erase(it);
    return reason;
  }
  return std::nullopt;
}

void StandInSdk::loadBanner(const std::string& unit, const AdRequest& req,
                            std::function<void(std::string)> failed) {
  auto failure = request(unit, req);
  // A new banner view replaces the old one.
  bannerId_ = nextId_++;
  bannerLoaded_ = false;
  updateBanner();
  uint64_t id = bannerId_;
  after(kLoadSeconds, [this, id, unit, failure, failed = std::move(failed)] {
    if (id != bannerId_) return;
    if (failure) {
      events_.onSdk("load-failed", {{"unit", unit}, {"reason", *failure}});
      if (failed) failed(*failure);
      return;
    }
    bannerLoaded_ = true;
    updateBanner();
  });
}

void StandInSdk::showBanner() {
  bannerWanted_ = true;
  updateBanner();
}

void StandInSdk::hideBanner() {
  bannerWanted_ = false;
  updateBanner();
}

void StandInSdk::updateBanner() {
  bool visible = bannerId_ != 0 && bannerLoaded_ && bannerWanted_;
  if (visible == bannerVisible_) return;
  bannerVisible_ = visible;
  events_.onSdk(visible ? "banner-shown" : "banner-hidden", {});
}

void StandInSdk::loadInterstitial(const std::string& unit, const AdRequest& req,
                                  InterstitialCallbacks callbacks) {
  auto failure = request(unit, req);
  uint64_t id = nextId_++;
  current_ = Interstitial{id, false, std::move(callbacks)};
  after(kLoadSeconds, [this, id, unit, failure] {
    if (!current_ || current_->id != id) return;  // replaced meanwhile
    if (failure) {
      auto failed = std::move(current_->callbacks.failed);
      current_.reset();
      events_.onSdk("load-failed", {{"unit", unit}, {"reason", *failure}});
      if (failed) failed(*failure);
      return;
    }
    current_->loaded = true;
    auto loaded = current_->callbacks.loaded;  // it may replace current_
    if (loaded) loaded();
  });
}

void StandInSdk::showInterstitial() {
  if (!interstitialReady() || showing_) return;
  showing_ = std::move(current_);
  current_.reset();
  events_.onSdk("interstitial-shown", {});
  if (headless_) {
    uint64_t id = showing_->id;
    after(kHeadlessCloseSeconds, [this, id] {
      if (showing_ && showing_->id == id) closeInterstitial();
    });
  }
}

void StandInSdk::closeInterstitial() {
  if (!showing_) return;
  auto closed = std::move(showing_->callbacks.closed);
  showing_.reset();
  events_.onSdk("interstitial-closed", {});
  if (closed) closed();
}

}  // namespace gloop
