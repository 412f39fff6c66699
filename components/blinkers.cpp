// Endless blinkers: each step schedules the next, so removing the component
// (or deactivating its object) ends the chain.
#include "components/effects.h"
#include "platform/engine.h"
#include "platform/parts.h"

namespace gloop {

namespace {
// An object without a sprite is left alone, and the chain of steps carries on regardless.
void colour(GameObject& o, Color c) {
  if (auto* s = o.get<Sprite>()) s->color = c;
}
}  // namespace

void ReadyEffect::start() {
  after(0.2, [this] { showStep(); });
}

// Shown for 0.2 s, then hidden for 0.2 s, so a full cycle takes 0.4 s.
void ReadyEffect::showStep() {
  colour(gameObject(), Color::shown());
  after(0.2, [this] { hideStep(); });
}

void ReadyEffect::hideStep() {
  colour(gameObject(), Color::hidden());
  after(0.2, [this] { showStep(); });
}

void BlinkEffect::start() { hideStep(); }

// Each wait draws its own random number, so hidden and shown spells differ in length.
void BlinkEffect::hideStep() {
  colour(gameObject(), Color::hidden());
  after(engine().decorRandom01(), [this] {
    colour(gameObject(), Color::shown());
    after(engine().decorRandom01(), [this] { hideStep(); });
  });
}

void EyeBlink::start() { offStep(); }

// The sprite is looked up again after the wait, so no pointer to it is held in between.
void EyeBlink::offStep() {
  if (auto* s = gameObject().get<Sprite>()) s->setEnabled(false);
  after(engine().decorRandom01(), [this] {
    if (auto* s = gameObject().get<Sprite>()) s->setEnabled(true);
    after(engine().decorRandom01(), [this] { offStep(); });
  });
}

}  // namespace gloop
