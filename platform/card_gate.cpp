#include "platform/card_gate.h"

#include "platform/ads/ads_sdk.h"

namespace gloop {

void CardGate::pointer(Kind kind, int finger, Vec2 world, Input& input, AdsSdk* ads) {
  if (ads && ads->interstitialVisible()) {
    if (kind == Kind::Down && cardFinger_ < 0) cardFinger_ = finger;
    if (kind == Kind::Up && finger == cardFinger_) {
      cardFinger_ = -1;
      ads->closeInterstitial();
      return;
    }
    // A lift still ends the game's own press (it may be let go already).
    if (kind == Kind::Up) input.pointerUp(finger, world);
    return;
  }
  if (cardFinger_ >= 0 && finger == cardFinger_) {
    // The rest of the tap that closed the card; a new press of that finger
    // means its lift was lost, and it plays again.
    if (kind != Kind::Down) {
      if (kind == Kind::Up) cardFinger_ = -1;
      return;
    }
    cardFinger_ = -1;
  }
  if (kind == Kind::Down)
    input.pointerDown(finger, world);
  else if (kind == Kind::Move)
    input.pointerMove(finger, world);
  else
    input.pointerUp(finger, world);
}

}  // namespace gloop
