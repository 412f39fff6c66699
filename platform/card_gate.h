#pragma once
// What a touch does while the ads SDK's full-screen card covers the game, for
// every backend alike: a tap on the card closes it and reaches nothing else,
// and the release of that tap, when the card has gone, still reaches nothing.
// A press the game held when the card came is let go by the engine
// (Engine::step), so no lift the card swallows can leave it held.
#include "platform/input.h"
#include "platform/math.h"

namespace gloop {

class AdsSdk;

class CardGate {
 public:
  enum class Kind { Down, Move, Up };
  // `ads` may be null (no SDK: nothing covers the game).
  void pointer(Kind kind, int finger, Vec2 world, Input& input, AdsSdk* ads);
  // Focus lost: no lift is coming for the card's tap either.
  void reset() { cardFinger_ = -1; }

 private:
  int cardFinger_ = -1;  // the finger that pressed on the card
};

}  // namespace gloop
