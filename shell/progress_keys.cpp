#include "shell/progress_keys.h"

#include "shell/sound_switch.h"

namespace gloop {

// The unlocks, the answer to the rating panel and its counter only ever grow:
// another window's save never takes them back. A choice (consent, sound) is
// the latest one made. The counter's bound is far past anyone's play and keeps
// its rise clear of int's end.
ProgressStore::Rules progressRules() {
  return {
      {"level", {1, 4, true}},
      {"rated", {0, 1, true}},
      {"rateUsCheck", {0, 1000000, true}},
      {"PRIVACY", {1, 1, true}},
      {"ConsentSet", {0, 1, false}},
      {std::string(SoundSwitch::kKey), {0, 1, false}},
  };
}

}  // namespace gloop
