#pragma once
// SDL's events turned into the game's input: mouse and touch as the pointer in
// world units (through the camera), Escape and the back key as Key::Escape,
// a tap anywhere closing the stand-in SDK's interstitial card (CardGate). Losing
// focus ends the press and lets go of the keys.
#include <map>

#include "platform/card_gate.h"
#include "platform/input.h"

namespace gloop {

class Camera;
class AdsSdk;
class SdlWindow;

struct WindowEvents {
  bool quit = false;
  bool focusLost = false, focusGained = false;
  bool resized = false;
};

class SdlEvents {
 public:
  explicit SdlEvents(const SdlWindow& window) : window_(window) {}
  // Handles everything queued; `ads` may be null.
  WindowEvents pump(Input& input, const Camera& camera, AdsSdk* ads);

 private:
  Vec2 toWorld(const Camera& camera, double windowX, double windowY) const;
  int fingerIndex(long long id, bool create);
  void pointer(int kind, int finger, Vec2 world, Input& input, AdsSdk* ads);

  const SdlWindow& window_;
  std::map<long long, int> fingers_;
  int nextFinger_ = 1;  // 0 is the mouse
  CardGate gate_;
};

}  // namespace gloop
