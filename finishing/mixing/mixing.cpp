#include "finishing/mixing/mixing.h"

#include <string>

#include "components/drag.h"
#include "components/game_manager.h"
#include "platform/scene_lookup.h"
#include "platform/tween/tween.h"
#include "shell/next_button.h"

namespace gloop {

using namespace lookup;

void mixing::describe(Describe<mixing>& d) {
  d.method("aajabowl", &mixing::aajabowl)
      .method("add_drag", &mixing::add_drag)
      .method("beater_drag", &mixing::beater_drag)
      .method("BeaterBtn", &mixing::BeaterBtn)
      .method("awaybeater", &mixing::awaybeater)
      .method("aajanext", &mixing::aajanext)
      .method("nextbtn", &mixing::nextbtn)
      .reaches({"pt2", "letsplay", "beater", "beaterani", "beatersound", "Arrow", "floorani", "Next"})
      .adds<final_drag>();
  // Each bowl's stream "nn" and colour layer "bn". The bowls themselves ("Bowl" + n)
  // are left to the run: a scene without one says so, naming it, when its turn comes.
  for (int n = 1; n <= kBowls; ++n) d.reaches({twice(n), "b" + std::to_string(n)});
}

// No per-frame step: this scene keeps the orientation the detergent scene set.
void mixing::start() {
  playParticles(*this, "pt2");
  playSound(*this, "letsplay");
  GameManager::of(*this).bowlcount = 1;
  aajabowl();
}

void mixing::aajabowl() {
  int n = GameManager::of(*this).bowlcount;
  if (n <= kBowls) {
    tween::MoveTo(object(*this, "Bowl" + std::to_string(n)), {.x = -3.13,
                                                              .y = -1.681237,
                                                              .time = 1,
                                                              .delay = 0.5,
                                                              .ease = Ease::OutBounce,
                                                              .then = then(*this, &mixing::add_drag)});
    return;
  }
  tween::MoveTo(object(*this, "beater"), {.x = -2.722776,
                                          .y = 0.9433858,
                                          .time = 1,
                                          .delay = 0.5,
                                          .ease = Ease::OutBounce,
                                          .then = then(*this, &mixing::beater_drag)});
}

void mixing::add_drag() {
  int n = GameManager::of(*this).bowlcount;
  object(*this, "Bowl" + std::to_string(n)).add<final_drag>();
  part<BoxCollider>(*this, twice(n)).setEnabled(true);
}

void mixing::beater_drag() {
  object(*this, "beater").add<final_drag>();
  // Only now can the whisk land in the bowl: never before the fourth bowl.
  part<BoxCollider>(*this, "beaterani").setEnabled(true);
}

void mixing::BeaterBtn() {
  playSound(*this, "beatersound");
  hide(*this, "Arrow");
  show(*this, "floorani");
  part<TapButton>(*this, "beater").setEnabled(false);
  part<Animator>(*this, "beaterani").play();
  part<Animator>(*this, "floorani").play();
  for (const char* layer : {"b4", "b1", "b2", "b3"}) hide(*this, layer);
  invoke(&mixing::awaybeater, 4);
}

void mixing::awaybeater() {
  part<AudioSource>(*this, "beatersound").stop();
  playParticles(*this, "pt2");
  part<Animator>(*this, "beaterani").stop();
  part<Animator>(*this, "floorani").stop();
  part<Sprite>(*this, "beaterani").setFrame("Layer-0");
  GameObject& slime = object(*this, "floorani");
  part<Sprite>(slime).setFrame("color-slime");
  tween::ScaleTo(slime, {.x = 0.9, .y = 0.9, .time = 0.2, .ease = Ease::Linear});
  tween::MoveTo(object(*this, "beater"), {.x = -6.44004,
                                          .y = 4.426009,
                                          .time = 2,
                                          .delay = 0.5,
                                          .ease = Ease::Linear,
                                          .then = then(*this, &mixing::aajanext)});
}

void mixing::aajanext() { slideNextIn(object(*this, "Next")); }

void mixing::nextbtn() { engine().loadScene("moulding"); }

}  // namespace gloop
