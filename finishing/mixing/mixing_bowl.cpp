#include "finishing/mixing/mixing_bowl.h"

#include <string>

#include "components/drag.h"
#include "components/game_manager.h"
#include "finishing/mixing/mixing.h"
#include "platform/scene_lookup.h"
#include "platform/tween/sequence.h"

namespace gloop {

using namespace lookup;

namespace {

std::string bowlName(int n) { return "Bowl" + std::to_string(n); }

struct Praise {
  const char* particles;
  const char* sound;
};
// By the number of the bowl that has just poured.
constexpr Praise kPraise[] = {{"pt2", "amazing"}, {"pt1", "hurrah"}, {"pt2", "rbest"}, {"pt1", "goodwork"}};

}  // namespace

void mixingBowl::describe(Describe<mixingBowl>& d) {
  d.method("startani", &mixingBowl::startani)
      .method("Stopani", &mixingBowl::Stopani)
      .method("next_item", &mixingBowl::next_item)
      .reaches({"Arrow", "Mixing", "beater"});
  for (int n = 1; n <= mixing::kBowls; ++n) {
    const Praise& p = kPraise[n - 1];
    d.reaches({std::to_string(n), "b" + std::to_string(n), twice(n), p.particles, p.sound});
  }
}

void mixingBowl::onTriggerEnter(GameObject& other) {
  if (gameObject().name() != "Box") return;
  int n = GameManager::of(*this).bowlcount;
  // Only the stream of the bowl in play counts.
  if (other.name() == twice(n)) pour(other, n);
  if (other.name() == "beaterani") beaterLands(other);
}

void mixingBowl::pour(GameObject& stream, int n) {
  hide(*this, "Arrow");
  GameObject& bowl = object(*this, bowlName(n));
  part<Sprite>(bowl).order = 8;
  bowl.setLocalPosition({-0.2787542, 0.32, 0});
  part<BoxCollider>(stream).setEnabled(false);
  bowl.remove<final_drag>();

  tween::Sequence tip;
  tip.wait(0.5)
      .step(bowl, TweenOp::RotateTo,
            {.z = -90,
             .time = 1,
             .ease = Ease::OutElastic,
             .space = Space::Local,
             .then = then(*this, &mixingBowl::startani)})
      .alongside(object(*this, std::to_string(n)), TweenOp::ScaleTo,
                 {.x = 0.7, .y = 0.7, .time = 2, .ease = Ease::Linear, .space = Space::Local})
      .step(object(*this, "b" + std::to_string(n)), TweenOp::ScaleTo,
            {.x = 0.5,
             .y = 0.5,
             .time = 2,
             .ease = Ease::Linear,
             .space = Space::Local,
             .then = then(*this, &mixingBowl::Stopani)});
}

void mixingBowl::startani() {
  GameObject& stream = object(*this, twice(GameManager::of(*this).bowlcount));
  part<Sprite>(stream).show();
  part<Animator>(stream).play();
}

void mixingBowl::Stopani() {
  int n = GameManager::of(*this).bowlcount;
  GameObject& stream = object(*this, twice(n));
  part<Sprite>(stream).hide();
  part<Animator>(stream).stop();
  GameObject& bowl = object(*this, bowlName(n));
  tween::Sequence away;
  away.wait(0.5)
      .step(bowl, TweenOp::RotateTo, {.z = 0, .time = 1, .ease = Ease::OutElastic, .space = Space::Local})
      .step(bowl, TweenOp::MoveTo,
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
  gm.bowlcount = n + 1;
  if (n >= 1 && n <= mixing::kBowls) {
    const Praise& p = kPraise[n - 1];
    playParticles(*this, p.particles);
    playSound(*this, p.sound);
  }
  part<mixing>(*this, "Mixing").aajabowl();
}

void mixingBowl::beaterLands(GameObject& whisk) {
  show(*this, "Arrow");
  part<BoxCollider>(whisk).setEnabled(false);
  GameObject& beater = object(*this, "beater");
  beater.remove<final_drag>();
  beater.setLocalPosition({1.536269, 0.3392664, 0});
  part<TapButton>(beater).setEnabled(true);
}

}  // namespace gloop
