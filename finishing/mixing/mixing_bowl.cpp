/*
 * Reacts to what lands in the big bowl. The stream of the bowl in play starts a pour, which runs
 * through startani and Stopani to next_item; that raises the shared bowlcount and hands control
 * back to mixing::aajabowl. Each step looks the bowl up again from the count, so the count must
 * not change before next_item. The whisk's arrival instead locks the beater in place and enables
 * its button.
 */
#include "finishing/mixing/mixing_bowl.h"

#include "components/drag.h"
#include "components/game_manager.h"
#include "platform/tween/sequence.h"

namespace gloop {

namespace {
// The bowl in play, from 0; kBowls once the beater is in play.
size_t inPlay(const Component& by) { return static_cast<size_t>(GameManager::of(by).bowlcount - 1); }
}  // namespace

void mixingBowl::describe(Describe<mixingBowl>& d) {
  d.method("startani", &mixingBowl::startani)
      .method("Stopani", &mixingBowl::Stopani)
      .method("next_item", &mixingBowl::next_item)
      .ref(&mixingBowl::arrow)
      .ref(&mixingBowl::manager)
      .ref(&mixingBowl::beater)
      .ref(&mixingBowl::whisk)
      .ref(&mixingBowl::bowls)
      .ref(&mixingBowl::colours)
      .ref(&mixingBowl::layers)
      .ref(&mixingBowl::streams)
      .ref(&mixingBowl::praise)
      .ref(&mixingBowl::sparkles);
}

void mixingBowl::onTriggerEnter(GameObject& other) {
  if (gameObject().name() != "Box") return;
  // With the beater in play the count is 5 and n is 4, one past the last stream, so the size check
  // skips the lookup. A count of 0 wraps to a huge n and is skipped too.
  size_t n = inPlay(*this);
  // Only the stream of the bowl in play counts.
  if (n < streams.size() && &other == &streams[n].object()) pour(n);
  if (&other == &whisk.object()) beaterLands();
}

void mixingBowl::pour(size_t n) {
  // The drag showed the arrow at the press and is removed below while still held, so no release
  // will hide it.
  arrow->hide();
  GameObject& bowl = bowls[n].object();
  bowls[n]->order = 8;
  bowl.setLocalPosition({-0.2787542, 0.32, 0});
  // One pour per bowl: the stream can't enter the trigger again while the bowl tips.
  streams[n].get<BoxCollider>().setEnabled(false);
  // Ends the hold, so the finger no longer moves the bowl and a later release can't send it back
  // to its starting place.
  bowl.remove<final_drag>();

  // The stream appears once the bowl has tipped, and stops once the layer in the big bowl has
  // grown to its size.
  tween::Sequence tip;
  tip.wait(0.5)
      .step(bowl, TweenOp::RotateTo,
            {.z = -90,
             .time = 1,
             .ease = Ease::OutElastic,
             .space = Space::Local,
             .then = then(*this, &mixingBowl::startani)})
      .alongside(*colours[n], TweenOp::ScaleTo,
                 {.x = 0.7, .y = 0.7, .time = 2, .ease = Ease::Linear, .space = Space::Local})
      .step(*layers[n], TweenOp::ScaleTo,
            {.x = 0.5,
             .y = 0.5,
             .time = 2,
             .ease = Ease::Linear,
             .space = Space::Local,
             .then = then(*this, &mixingBowl::Stopani)});
}

void mixingBowl::startani() {
  const auto& stream = streams[inPlay(*this)];
  stream->show();
  stream.get<Animator>().play();
}

void mixingBowl::Stopani() {
  size_t n = inPlay(*this);
  streams[n]->hide();
  streams[n].get<Animator>().stop();
  // The bowl turns upright before it slides off to the left; the next one is called only after it
  // has left.
  tween::Sequence away;
  away.wait(0.5)
      .step(bowls[n].object(), TweenOp::RotateTo,
            {.z = 0, .time = 1, .ease = Ease::OutElastic, .space = Space::Local})
      .step(bowls[n].object(), TweenOp::MoveTo,
            {.x = -7.84,
             .y = -1.680378,
             .time = 1,
             .ease = Ease::Linear,
             .space = Space::Local,
             .then = then(*this, &mixingBowl::next_item)});
}

void mixingBowl::next_item() {
  GameManager& gm = GameManager::of(*this);
  int n = gm.bowlcount;
  // Raised before aajabowl reads it, while n keeps the bowl just emptied. After the fourth, n is
  // 4, so sparkles[3] and praise[3] play, and the new count of 5 brings the beater.
  gm.bowlcount = n + 1;
  if (n >= 1 && n <= mixing::kBowls) {
    sparkles[static_cast<size_t>(n - 1)]->play();
    praise[static_cast<size_t>(n - 1)]->play();
  }
  manager->aajabowl();
}

void mixingBowl::beaterLands() {
  // Stays visible until BeaterBtn hides it.
  arrow->show();
  whisk->setEnabled(false);
  GameObject& b = beater.object();
  // Removed before the beater is placed, so that neither a further drag nor the release moves it
  // from this spot.
  b.remove<final_drag>();
  b.setLocalPosition({1.536269, 0.3392664, 0});
  beater->setEnabled(true);
}

}  // namespace gloop
