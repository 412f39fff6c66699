/*
 * Ends the oil and water pours of the floor scene and brings in what follows. The bowl's trigger
 * script calls seedhibottel, which schedules StopAnimation; that sends the bottle away, and
 * next_item then brings the water after the oil, or the spoon after the water.
 */
#include "recipes/floorslim/floorslim.h"

#include "platform/tween/tween.h"

namespace gloop {

using namespace recipe;

void floorslim::describe(Describe<floorslim>& d) {
  d.method("StopAnimation", &floorslim::StopAnimation)
      .method("next_item", &floorslim::next_item)
      .reaches({"Arrow", "watersound", "pt1", "water", "Spoon"});
}

void floorslim::seedhibottel(const std::string& name) {
  GameObject& bottle = need(*this, name);
  tween::RotateTo(bottle, {.z = 0, .time = 1.5, .delay = 2.5, .ease = Ease::Linear});
  // The stream ends at 2.3, just before the bottle starts to turn upright at 2.5.
  invoke(&floorslim::StopAnimation, 2.3);
}

void floorslim::StopAnimation() {
  hide(*this, "Arrow");
  auto endStream = [this](std::string_view stream) {
    hide(*this, stream);
    stopAnimation(*this, stream);
    stopSound(*this, "watersound");
    playParticles(*this, "pt1");
  };
  if (name1 == "botel") endStream("oilani");
  if (name1 == "water") endStream("waterani");
  sendItemAway();
}

void floorslim::next_item() {
  if (name1 == "botel") {
    aajaitem("water");
  } else if (name1 == "water") {
    downArrow(1.53f, -0.74f);
    aajaitem("Spoon");
  }
}

}  // namespace gloop
