#pragma once
// The background-music keeper: the first one lives for the whole run; a copy
// that a later scene brings removes itself, so the tune is never restarted or doubled.
#include <string_view>

#include "platform/script.h"

namespace gloop {

class BgSoundController : public ScriptOf<BgSoundController> {
 public:
  static constexpr std::string_view kType = "BgSoundController";
  static constexpr std::string_view kKeep = "BgSoundController";
  // The live keeper, or nullptr.
  static BgSoundController* live(const Engine& engine);
  void start() override;
};

}  // namespace gloop
