#include "shell/register.h"

#include "shell/ads/ad_service.h"
#include "shell/bg_sound_controller.h"
#include "shell/buton_logic.h"
#include "shell/consent_and_policy.h"
#include "shell/exit_dialog.h"
#include "shell/grown_up_gate.h"
#include "shell/main_menu.h"
#include "shell/rate_prompt_trial.h"
#include "shell/rate_us.h"
#include "shell/selection.h"
#include "shell/sound_switch.h"
#include "shell/tap_blocker.h"

namespace gloop {

void registerShell(ScriptRegistry& r) {
  r.add<AdService>();
  r.add<mainmenu>();
  r.add<ConcentAndPolicy>();
  r.add<BgSoundController>();
  r.add<ExitDialog>();
  r.add<selection>();
  r.add<butonlogic>();
  r.add<RateUs>();
  r.add<GrownUpGate>();
  r.add<TapBlocker>();
  r.add<RatePromptTrial>();
  r.add<SoundSwitch>();
}

}  // namespace gloop
