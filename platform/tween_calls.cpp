// The scripts' tween calls reach the tween system of the object's engine, and the
// tween system reaches the engine only through its context.
#include "platform/engine.h"
#include "platform/script.h"
#include "platform/tween/tween.h"
#include "platform/tween_hooks.h"

namespace gloop {

double Engine::TweenHooks::time() const { return engine.time(); }

void Engine::TweenHooks::log(std::string_view line) { engine.log(line); }

// Every script on the target that has the method, in the order they were added;
// removed ones are skipped, and nothing more once the target is destroyed.
void Engine::TweenHooks::call(const Completion& then) {
  GameObject* target = then.target();
  if (!target) return;
  const auto& parts = target->components();
  for (size_t c = 0; c < parts.size(); ++c) {
    if (target->destroyed()) break;
    Component& part = *parts[c];
    if (part.removed()) continue;
    if (then.name().empty()) {
      engine.runStep([&] { then.callOn(part); });
    } else if (auto* s = dynamic_cast<Script*>(&part); s && s->hasMethod(then.name())) {
      engine.runStep([&] { s->call(then.name()); });
    }
  }
}

namespace tween {
void MoveTo(GameObject& obj, const TweenArgs& args) { obj.engine().tweens().add(obj, TweenOp::MoveTo, args); }
void RotateTo(GameObject& obj, const TweenArgs& args) {
  obj.engine().tweens().add(obj, TweenOp::RotateTo, args);
}
void ScaleTo(GameObject& obj, const TweenArgs& args) {
  obj.engine().tweens().add(obj, TweenOp::ScaleTo, args);
}
void PunchPosition(GameObject& obj, const TweenArgs& args) {
  obj.engine().tweens().add(obj, TweenOp::PunchPosition, args);
}
void RotateBy(GameObject& obj, const TweenArgs& args) {
  obj.engine().tweens().add(obj, TweenOp::RotateBy, args);
}
void MoveTo(GameObject& obj, const TweenRequest& request) {
  obj.engine().tweens().add(obj, TweenOp::MoveTo, request);
}
void RotateTo(GameObject& obj, const TweenRequest& request) {
  obj.engine().tweens().add(obj, TweenOp::RotateTo, request);
}
void ScaleTo(GameObject& obj, const TweenRequest& request) {
  obj.engine().tweens().add(obj, TweenOp::ScaleTo, request);
}
void PunchPosition(GameObject& obj, const TweenRequest& request) {
  obj.engine().tweens().add(obj, TweenOp::PunchPosition, request);
}
void RotateBy(GameObject& obj, const TweenRequest& request) {
  obj.engine().tweens().add(obj, TweenOp::RotateBy, request);
}
void Stop(GameObject& obj) { obj.engine().tweens().stop(obj); }
void Pause(GameObject& obj) { obj.engine().tweens().pause(obj); }
void Resume(GameObject& obj) { obj.engine().tweens().resume(obj); }
}  // namespace tween

}  // namespace gloop
