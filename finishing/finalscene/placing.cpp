#include "finishing/finalscene/placing.h"

#include "components/drag.h"
#include "components/game_manager.h"
#include "platform/scene_lookup.h"
#include "platform/tween/tween.h"

namespace gloop {

using namespace lookup;

void Placing::describe(Describe<Placing>& d) {
  d.method("bgbnd", &Placing::bgbnd)
      .field("name1", &Placing::name1)
      .field("item", &Placing::item, Needed::Yes)
      .field("look", &Placing::look, Needed::Yes)
      .field("praise", &Placing::praise, Needed::Yes)
      .ref(&Placing::pt1)
      .ref(&Placing::arrow)
      .ref(&Placing::manager);
}

void Placing::onTriggerEnter(GameObject& other) {
  GameManager& gm = GameManager::of(*this);
  if (&other == item) {
    ++gm.placingcount;
    name1 = gameObject().name();
    part<BoxCollider>(other).setEnabled(false);
    part<BoxCollider>(gameObject()).setEnabled(false);
    pt1->play();
    part<AudioSource>(*praise).play();
    // Without its drag component the item keeps its held look where it lands;
    // the arrow, shown while it was held, goes with it (no release hides it).
    other.remove<final_drag>();
    arrow->hide();
    part<Sprite>(*look).order = 10;
    Vec3 at = gameObject().position();
    tween::MoveTo(
        other,
        {.x = at.x, .y = at.y, .time = 1, .ease = Ease::OutBounce, .then = then(*this, &Placing::bgbnd)});
  }
  if (gm.placingcount == 5) manager->aajabtnz();
}

void Placing::bgbnd() {
  log("name" + name1);
  part<Sprite>(gameObject()).hide();  // the spot, now that its decoration is on it
}

}  // namespace gloop
