#pragma once
// Prints what the game does as one JSON object per line, each with "t", the
// game time since `start` in seconds.
#include <functional>
#include <ostream>
#include <string>

#include "platform/events.h"

namespace gloop {

class JsonLinePrinter : public Listener {
 public:
  JsonLinePrinter(std::ostream& out, std::function<double()> clock) : out_(out), clock_(std::move(clock)) {}
  void onScene(std::string_view name) override;
  void onLog(std::string_view line) override;
  void onStore(std::string_view key, int value) override;
  void onAd(std::string_view operation) override;
  void onSdk(std::string_view event, const std::vector<SdkField>& fields) override;
  void onSound(const AudioSource& source, bool play) override;
  void onParticles(const ParticleSystem& system, bool play) override;
  void onOpen(std::string_view url) override;
  void onQuit() override;
  void onError(std::string_view text) override;
  // A line whose fields after "t" are already JSON ("\"dump\":...").
  void raw(const std::string& fieldsJson);

 private:
  std::ostream& out_;
  std::function<double()> clock_;
};

// Numbers as the output shows them: at most `decimals` decimals, no trailing zeros.
std::string formatNumber(double v, int decimals = 4);
std::string jsonString(std::string_view s);

}  // namespace gloop
