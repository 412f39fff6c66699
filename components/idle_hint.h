#pragma once
// A friendly hand that shows a child who has done nothing for a while what to
// do next: 5 s after the last touch while something waits to be dragged or
// tapped, it moves once from that item to where it goes (or taps a button),
// and again every 8 s until the child acts. It only looks: it touches no other
// object, tween, sound, store key or log line, and it stays away while a panel
// (anything behind a tap-blocking dim) or an advertisement covers the game.
// It lives on the process-wide object `HintHand` with the hand's sprite.
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/script.h"

namespace gloop {

class IdleHint : public ScriptOf<IdleHint> {
 public:
  static constexpr std::string_view kType = "IdleHint";
  static constexpr double kFirstAfter = 5, kEvery = 8, kShowFor = 1.8;
  static void describe(Describe<IdleHint>&) {}

  void update() override;

 private:
  // What the hand would show now: false when nothing waits or a panel is open.
  bool pick(Vec2& from, Vec2& to, bool& drag) const;
  void place(Vec2 fingertip, double alpha, double press);

  double idle_ = 0;
  Vec2 from_{}, to_{};
  mutable std::vector<GameObject*> objects_;  // kept between frames: a steady frame allocates nothing
  bool drag_ = false;
  double showing_ = -1;  // seconds into the current showing, or -1
};

}  // namespace gloop
