#pragma once
// On each target spot: the decoration the scene file names ("item") lands here,
// shows its look ("look") with its praise ("praise"); any other item passes over it.
#include <string>

#include "finishing/finalscene/finalscene.h"
#include "platform/parts.h"
#include "platform/script.h"

namespace gloop {

class Placing : public ScriptOf<Placing> {
 public:
  static constexpr std::string_view kType = "Placing";
  static void describe(Describe<Placing>& d);

  void onTriggerEnter(GameObject& other) override;
  void bgbnd();

  std::string name1;
  GameObject* item = nullptr;
  GameObject* look = nullptr;
  GameObject* praise = nullptr;

 private:
  Ref<ParticleSystem> pt1{"pt1"};
  Ref<Sprite> arrow{"Arrow"};
  Ref<finalscene> manager{"FinalScene"};
};

}  // namespace gloop
