#include "shell/sound_switch.h"

#include "platform/engine.h"
#include "platform/parts.h"
#include "platform/store/progress_store.h"

namespace gloop {

namespace {
bool storedOn(const ProgressStore& store) {
  return !store.has(SoundSwitch::kKey) || store.get(SoundSwitch::kKey) != 0;
}
}  // namespace

void SoundSwitch::describe(Describe<SoundSwitch>& d) { d.method("Toggle", &SoundSwitch::Toggle); }

void SoundSwitch::apply(Engine& engine, const ProgressStore& store) { engine.setSoundOn(storedOn(store)); }

void SoundSwitch::start() {
  show(engine().soundOn());
  if (!engine().soundOn()) log("sound off");
}

void SoundSwitch::Toggle() {
  const bool on = !engine().soundOn();
  engine().store().set(kKey, on ? 1 : 0);
  engine().setSoundOn(on);
  show(on);
  log(on ? "sound on" : "sound off");
}

// The sprite's frames "on" and "off" (the speaker with waves, or crossed out).
void SoundSwitch::show(bool on) {
  if (auto* sprite = gameObject().get<Sprite>()) sprite->setFrame(on ? "on" : "off");
}

}  // namespace gloop
