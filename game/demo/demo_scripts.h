#pragma once
// A tiny scene that shows the engine at work without any of the game's art:
// a box dragged onto a trigger, a tween chain with callbacks, a delayed call
// and a scene change. The demo scenario and the engine's own tests use it.
#include "platform/script.h"

namespace gloop::demo {

// Follows the finger while held; goes back when let go.
class DemoDraggable : public ScriptOf<DemoDraggable> {
 public:
  static constexpr std::string_view kType = "DemoDraggable";
  void start() override;
  void onPress() override;
  void onDrag() override;
  void onRelease() override;

 private:
  Vec3 home_{}, grip_{};
};

// On the trigger box: a box named `expects` that enters it is taken and the chain starts.
class DemoTrigger : public ScriptOf<DemoTrigger> {
 public:
  static constexpr std::string_view kType = "DemoTrigger";
  static void describe(Describe<DemoTrigger>& d);
  void onTriggerEnter(GameObject& other) override;

  std::string expects;
  GameObject* chain = nullptr;
};

// Slides `mover` up, then spins it, then after a delayed call loads `next`.
class DemoChain : public ScriptOf<DemoChain> {
 public:
  static constexpr std::string_view kType = "DemoChain";
  static void describe(Describe<DemoChain>& d);
  void begin();
  void slid();
  void spun();
  void leave();

  GameObject* mover = nullptr;
  std::string next;
};

void registerDemo(ScriptRegistry& r);

}  // namespace gloop::demo
