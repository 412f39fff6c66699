/*
 * Takes the moulds through one at a time. aajaitem raises slimcount and slides in that mould and
 * then the bowl, and add_drag lets the bowl be poured. SlimPouring handles the pour, the scaler's
 * drag calls sendingaway, and the end of that move calls aajaitem again until the moulds run out
 * and the Next button appears. Meanwhile update steps the opening curtain for as long as isok is
 * true.
 */
#include "finishing/moulding/moulding.h"

#include <string>

#include "components/drag.h"
#include "components/game_manager.h"
#include "finishing/curtain.h"
#include "platform/scene_lookup.h"
#include "platform/tween/tween.h"
#include "shell/next_button.h"

namespace gloop {

using namespace finishing;
using namespace lookup;

namespace {

struct Praise {
  const char* particles;
  const char* sound;
};
constexpr Praise kPraise[] = {
    {"pt2", "amazing"}, {"pt1", "hurrah"}, {"pt1", "rbest"}, {"pt1", "goodwork"}, {"pt2", "nicework"}};

}  // namespace

void moulding::describe(Describe<moulding>& d) {
  d.method("aajaitem", &moulding::aajaitem)
      .method("add_drag", &moulding::add_drag)
      .method("sendingaway", &moulding::sendingaway)
      .method("aajanext", &moulding::aajanext)
      .method("nextbtn", &moulding::nextbtn)
      .field("Loading", &moulding::Loading)
      .field("fill", &moulding::fill)
      .field("isok", &moulding::isok)
      .reaches({"pt2", "letsplay", "Arrow", "Bowl", "Box", "Next"})
      // The shaping drag it gives the bowl finishes the mould by name.
      .invokes({"sendingaway"})
      .adds<moulding_drag>();
  for (int n = 1; n <= kMoulds; ++n) d.reaches({std::to_string(n)});
  for (const Praise& p : kPraise) d.reaches({p.particles, p.sound});
}

void moulding::start() {
  // update dereferences Loading and fill only while isok is true, and the result of each
  // stepCurtain call decides whether there is another step.
  isok = raiseCurtain(*this, Loading, fill);
  playParticles(*this, "pt2");
  playSound(*this, "letsplay");
  // Zero, not one, because aajaitem raises the count before using it: the first call works on
  // mould "1", and the sixth gets 6 and ends the scene.
  GameManager::of(*this).slimcount = 0;
  aajaitem();
}

void moulding::update() {
  engine().requestOrientation("landscape-left");
  if (isok) isok = stepCurtain(*this, *Loading, *fill);
}

void moulding::aajaitem() {
  GameManager& gm = GameManager::of(*this);
  int n = ++gm.slimcount;
  if (n > kMoulds) {
    hide(*this, "Arrow");
    aajanext();
    return;
  }
  tween::MoveTo(object(*this, std::to_string(n)),
                {.x = 0.37, .y = -1.88, .time = 1, .delay = 0.5, .ease = Ease::OutBounce});
  // The mould arrives at 1.5 and the bowl sets off at 2, so there is a mould to pour into when
  // add_drag runs at 3.
  tween::MoveTo(object(*this, "Bowl"), {.x = -3.12,
                                        .y = -1.53,
                                        .time = 1,
                                        .delay = 2,
                                        .ease = Ease::Linear,
                                        .then = then(*this, &moulding::add_drag)});
}

void moulding::add_drag() {
  part<BoxCollider>(*this, "Box").setEnabled(true);
  // SlimPouring takes this drag away and turns the box's collider off when the bowl lands, so both
  // are given afresh for each mould.
  object(*this, "Bowl").add<moulding_drag>();
}

void moulding::sendingaway() {
  int r = engine().randomRange(1, 6);
  // This index relies on the upper bound being left out: 1 to 5 reach rows 0 to 4, while a 6 would
  // read past the end.
  const Praise& p = kPraise[r - 1];
  playParticles(*this, p.particles);
  playSound(*this, p.sound);
  tween::MoveTo(object(*this, std::to_string(GameManager::of(*this).slimcount)),
                {.x = 6.37,
                 .y = -1.88,
                 .time = 1.5,
                 .delay = 1,
                 .ease = Ease::InElastic,
                 .then = then(*this, &moulding::aajaitem)});
}

void moulding::aajanext() { slideNextIn(object(*this, "Next")); }

void moulding::nextbtn() { engine().loadScene("finalscene"); }

}  // namespace gloop
