/*
 * Runs one frame or a whole run, and turns clock readings into bounded steps.
 */
#include "platform/frame_loop.h"

#include <algorithm>

#include "platform/engine.h"

namespace gloop {

FrameEnd runFrame(Engine& engine, FrameBackend& backend) {
  FrameEvents events = backend.events();
  if (events.closed) return FrameEnd::closed;
  // Read on held frames too, so with a RealClock the first step after a hold leaves out the wait.
  double dt = backend.clock();
  if (!events.hold) engine.step(dt);
  if (engine.halted()) return FrameEnd::halted;
  if (engine.quitting()) return FrameEnd::quit;
  backend.present(dt);
  return FrameEnd::running;
}

FrameEnd runFrames(Engine& engine, FrameBackend& backend) {
  FrameEnd end = FrameEnd::running;
  while ((end = runFrame(engine, backend)) == FrameEnd::running) {
  }
  return end;
}

double RealClock::tick(double now) {
  // Readings 5.0 then 5.3 give 0.1; one that goes back gives 0.
  double dt = last_ < 0 ? kFirstFrame : std::clamp(now - last_, 0.0, kMaxFrame);
  last_ = now;
  return dt;
}

}  // namespace gloop
