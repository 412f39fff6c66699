#pragma once
// The grown-ups' sound switch: the small speaker on the main menu. A tap turns
// all sound (music, voices, effects) off, another turns it on again; the choice
// is kept in the store under its own key, "sound" (0 off; absent or 1 on), and
// applied before anything plays at the next launch.
#include <string_view>

#include "platform/script.h"

namespace gloop {

class Engine;
class ProgressStore;

class SoundSwitch : public ScriptOf<SoundSwitch> {
 public:
  static constexpr std::string_view kType = "SoundSwitch";
  static constexpr std::string_view kKey = "sound";
  static void describe(Describe<SoundSwitch>& d);
  // What the store says, applied to a new run before its first scene.
  static void apply(Engine& engine, const ProgressStore& store);

  void start() override;
  void Toggle();

 private:
  void show(bool on);
};

}  // namespace gloop
