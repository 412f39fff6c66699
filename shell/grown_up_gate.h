#pragma once
// Stands between the game and anything that leaves it (the rating prompt's
// store page): a panel over the game that opens the link only after a button
// has been held down for two seconds without a break, which a young child
// tapping about does not do. "Back" closes it and opens nothing. The gate is
// an object of the current scene and ends with it.
#include <string>
#include <string_view>

#include "platform/parts.h"
#include "platform/script.h"

namespace gloop {

class GrownUpGate : public ScriptOf<GrownUpGate> {
 public:
  static constexpr std::string_view kType = "GrownUpGate";
  static constexpr double kHoldSeconds = 2.0;
  static void describe(Describe<GrownUpGate>& d);

  // Shows the gate over the current scene; the link opens once it is passed.
  // A gate already open takes the new link in place of its old one.
  static void open(Engine& e, std::string url);

  void update() override;
  void onPress() override;
  void onRelease() override;
  void BtnBack();

  std::string url;

 private:
  void close();
  bool holding_ = false;
  double held_ = 0;
  // Its parts, made with it.
  BoxCollider* hold_ = nullptr;
  Sprite* fill_ = nullptr;
};

}  // namespace gloop
