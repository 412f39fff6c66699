#pragma once
// The counters and flags that scenes share. One per run of the game, owned by
// whoever runs it (the game session, a test) and made afresh for every run, so
// a relaunch starts from zero.
#include <cstdint>

#include "platform/session_state.h"

namespace gloop {

class Component;
class Engine;

class GameManager : public SessionState {
 public:
  // The run's state; throws std::logic_error when the engine was given none.
  static GameManager& of(const Engine& engine);
  static GameManager& of(const Component& by);

  int32_t bowlcount = 0;
  int32_t slimcount = 0;  // also the mould being shaped
  int32_t placingcount = 0;
  bool freezerbtn = false;
  int32_t currentaddnumber = 0;
  // True until the main menu first initialises advertising in this run.
  bool adsInitialize = true;
  // The exit dialog may open (no privacy panel is up).
  bool exitcheck = false;
  // The grown-up gate's last question (first * 100 + second), never asked twice running.
  int32_t gateAsked = 0;
};

}  // namespace gloop
