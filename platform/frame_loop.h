#pragma once
// The game's frame loop, one for every way the game runs: the desktop window, the
// page and the scenario runner. Each supplies its events, its clock and its
// present (a FrameBackend); the loop steps the engine between them and says when
// the run ends. What one step does, in order, is in platform/frame.h.
namespace gloop {

class Engine;

// What a backend's events say about the frame to come.
struct FrameEvents {
  bool closed = false;  // the window went away: the loop ends before stepping
  // The game waits this frame (the page's art is still on its way): no step, but
  // the frame is presented (the screen keeps what it showed).
  bool hold = false;
};

// What a way of running the game supplies to the loop, called in this order each frame.
class FrameBackend {
 public:
  virtual ~FrameBackend() = default;
  // Feeds what arrived since the last frame (pointer, keys, focus) into the engine's input.
  virtual FrameEvents events() = 0;
  // The seconds this frame steps: real time (RealClock) or a scenario's fixed step.
  virtual double clock() = 0;
  // Shows the stepped frame and plays its sound on; `dt` is the frame's seconds.
  virtual void present(double dt) = 0;
};

// Why the loop stopped, or that it goes on.
enum class FrameEnd {
  running,  // the frame was presented; another may follow
  closed,   // the backend's events said the window went away
  quit,     // the game asked to quit (Engine::quitting)
  // The run cannot go on (Engine::halted; Engine::failure says why). A fault the
  // run plays on through (Engine::failed alone) does not stop the loop: it was
  // reported when it happened, and a program exits non-zero after it.
  halted,
};

// One frame: events, clock, Engine::step, then present unless the run ended in it.
FrameEnd runFrame(Engine& engine, FrameBackend& backend);
// Frames until one of them ends the loop; returns why.
FrameEnd runFrames(Engine& engine, FrameBackend& backend);

// Real frame time from a clock in seconds, clamped so that a stall (a dragged
// window, a debugger, a tab coming back) is one slow frame rather than a jump.
class RealClock {
 public:
  static constexpr double kMaxFrame = 0.1;         // seconds: the longest step real time gives
  static constexpr double kFirstFrame = 1.0 / 60;  // the step of the first frame, which has no last
  // The seconds since the last call, in [0, kMaxFrame]; kFirstFrame the first time.
  double tick(double now);
  // The next tick is a first one again (the game paused and goes on where it stopped).
  void restart() { last_ = -1; }

 private:
  double last_ = -1;
};

}  // namespace gloop
