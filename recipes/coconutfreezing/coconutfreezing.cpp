/*
 * Takes the freezer scene from its loading bar to the next level. start shows the bar and update
 * steps it until it is done; doorBtn then serves two taps, told apart by GameManager's freezerbtn:
 * the first opens the door and makes the bowl draggable, the second, after freezer has set the
 * flag, closes it and starts the clock. The closed door calls aajanext, and nextbtn saves progress
 * and leaves.
 */
#include "recipes/coconutfreezing/coconutfreezing.h"

#include "components/drag.h"
#include "components/effects.h"
#include "components/game_manager.h"
#include "platform/scene_lookup.h"
#include "platform/store/progress_store.h"
#include "platform/tween/tween.h"
#include "shell/ads/ad_service.h"
#include "shell/loading_bar.h"
#include "shell/next_button.h"

namespace gloop {

using namespace lookup;

void coconutfreezing::describe(Describe<coconutfreezing>& d) {
  d.method("doorBtn", &coconutfreezing::doorBtn)
      .method("aajanext", &coconutfreezing::aajanext)
      .method("nextbtn", &coconutfreezing::nextbtn)
      .field("Loading", &coconutfreezing::Loading)
      .field("fill", &coconutfreezing::fill)
      .field("isok", &coconutfreezing::isok)
      .reaches({"pt2", "letsplay", "pt1", "Arrow", "Ldoor", "Arrow1", "Bowl", "needle1", "needle2", "Clock",
                "Next"})
      .adds<floor_drag>();  // the bowl's (its "Arrow1" is declared above)
}

void coconutfreezing::start() {
  // Checked first because both pointers are dereferenced later, here and in update.
  if (!Loading || !fill) missing("coconutfreezing needs its \"Loading\" and \"fill\" objects");
  LoadingBar::reset(*fill);
  Loading->setActive(true);
  isok = true;
  playParticles(*this, "pt2");
  playSound(*this, "letsplay");
  // A bowl left in the freezer by an earlier visit does not count.
  GameManager::of(*this).freezerbtn = false;
}

void coconutfreezing::update() {
  engine().requestOrientation("landscape-left");
  // isok is tested first, so the bar is no longer stepped once it has finished, and the lines
  // below run once per loading.
  if (!isok || !LoadingBar::step(*fill, engine().deltaTime(), engine().sceneName())) return;
  isok = false;
  Loading->setActive(false);
  Advertising::of(*this).showInterstitial();
}

void coconutfreezing::doorBtn() {
  playParticles(*this, "pt1");
  hide(*this, "Arrow");
  GameObject& door = object(*this, "Ldoor");
  // Off after either tap: another tap while the door opens would add a second floor_drag to the
  // bowl. freezer::onbtn turns it on again once the bowl has sunk.
  part<TapButton>(door).setEnabled(false);

  if (!GameManager::of(*this).freezerbtn) {
    show(*this, "Arrow1");
    tween::MoveTo(door, {.x = -0.41, .y = 0.8622863, .time = 1, .ease = Ease::Linear, .space = Space::Local});
    // While the bowl is held, the arrow that points at it hides.
    object(*this, "Bowl").add<floor_drag>()->hint = &part<Sprite>(*this, "Arrow1");
    return;
  }

  tween::RotateTo(object(*this, "needle1"),
                  {.z = -710, .speed = 15, .ease = Ease::Linear, .loop = Loop::Loop});
  tween::RotateTo(object(*this, "needle2"),
                  {.z = -710, .speed = 5, .ease = Ease::Linear, .loop = Loop::Loop});
  tween::MoveTo(object(*this, "Clock"),
                {.x = 2.32823, .y = 1.044877, .time = 1, .ease = Ease::Linear, .space = Space::Local});
  // Next waits for the door, whose tween ends after 1; the needles loop and so have no end to wait
  // for.
  tween::MoveTo(door, {.x = -2.46,
                       .y = 0.8622863,
                       .time = 1,
                       .ease = Ease::Linear,
                       .space = Space::Local,
                       .then = then(*this, &coconutfreezing::aajanext)});
}

void coconutfreezing::downArrow(double pX, double pY) {
  GameObject& arrow = object(*this, "Arrow");
  part<Sprite>(arrow).hide();
  // Stopped before the move, so that no tween still running on the arrow can pull it away from its
  // new place.
  tween::Stop(arrow);
  if (arrow.get<DownArrowEffect>()) arrow.remove<DownArrowEffect>();
  if (arrow.get<LeftArrowEffect>()) arrow.remove<LeftArrowEffect>();
  arrow.setPosition({pX, pY, 0});
  // Added after the move: the effect bobs about the place it starts at.
  arrow.add<DownArrowEffect>();
  part<Sprite>(arrow).show();
}

void coconutfreezing::aajanext() { slideNextIn(object(*this, "Next")); }

void coconutfreezing::nextbtn() {
  ProgressStore& store = engine().store();
  // Only 2 becomes 3: a player back here at level 5 keeps 5, and selection loads either way.
  if (store.get("level") == 2) store.set("level", 3);
  engine().loadScene("selection");
}

}  // namespace gloop
