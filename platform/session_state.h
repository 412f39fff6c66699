#pragma once
// What one run of the game keeps between its scenes (the game's counters and
// flags). Whoever runs the engine owns it and makes it afresh for every run, so
// a relaunch starts from zero; scripts reach it through their engine.
namespace gloop {

class SessionState {
 public:
  virtual ~SessionState() = default;
};

}  // namespace gloop
