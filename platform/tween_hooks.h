#pragma once
// What the tween system reaches of the engine: time, the log and script calls.
// Private to the engine's own files.
#include <string_view>

#include "platform/engine.h"
#include "platform/tween/tween.h"

namespace gloop {

struct Engine::TweenHooks final : TweenContext {
  explicit TweenHooks(Engine& e) : engine(e) {}
  double time() const override;
  void log(std::string_view line) override;
  void call(const Completion& then) override;
  Engine& engine;
};

}  // namespace gloop
