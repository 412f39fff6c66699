/*
 * Turns a matching drop into a finished placement. The trigger handler looks for the pair whose
 * item and spot both fit, counts it in the shared GameManager, takes away the item's collider and
 * drag, and bounces it onto the spot. When that move ends, bgbnd hides the spot whose name was
 * kept in name1. A count of five hands control to the finalscene script.
 */
#include "finishing/finalscene/placing.h"

#include "components/drag.h"
#include "components/game_manager.h"
#include "finishing/finalscene/finalscene.h"
#include "platform/scene_lookup.h"
#include "platform/tween/tween.h"

namespace gloop {

using namespace lookup;

namespace {

struct Pair {
  const char* item;
  const char* spot;
  const char* sound;
};
constexpr Pair kPairs[] = {{"item1", "01", "amazing"},
                           {"item2", "02", "hurrah"},
                           {"item3", "03", "rbest"},
                           {"item4", "04", "goodwork"},
                           {"item5", "05", "nicework"}};

}  // namespace

void Placing::describe(Describe<Placing>& d) {
  d.method("bgbnd", &Placing::bgbnd).field("name1", &Placing::name1).reaches({"pt1", "FinalScene"});
  // A spot takes its own decoration, and shows the decoration's look.
  int n = 0;
  for (const Pair& p : kPairs) d.reachesOn(p.spot, {p.item, std::to_string(++n), p.sound});
}

void Placing::onTriggerEnter(GameObject& other) {
  GameManager& gm = GameManager::of(*this);
  const std::string& own = gameObject().name();
  // Both names must fit the same row: item3 on spot 03 gives n = 3, so sprite "3" is raised and
  // "rbest" plays, while item3 on 02 fits no row and changes nothing.
  for (int n = 1; n <= 5; ++n) {
    const Pair& p = kPairs[n - 1];
    if (other.name() != p.item || own != p.spot) continue;
    ++gm.placingcount;
    name1 = own;
    part<BoxCollider>(other).setEnabled(false);
    part<BoxCollider>(gameObject()).setEnabled(false);
    playParticles(*this, "pt1");
    playSound(*this, p.sound);
    // Without its drag component the item keeps its held look where it lands.
    other.remove<final_drag>();
    part<Sprite>(*this, std::to_string(n)).order = 10;
    Vec3 at = gameObject().position();
    tween::MoveTo(
        other,
        {.x = at.x, .y = at.y, .time = 1, .ease = Ease::OutBounce, .then = then(*this, &Placing::bgbnd)});
    break;
  }
  if (gm.placingcount == 5) {
    part<finalscene>(*this, "FinalScene").aajabtnz();
  }
}

void Placing::bgbnd() {
  log("name" + name1);
  hide(*this, name1);
}

}  // namespace gloop
