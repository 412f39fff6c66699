#pragma once
// Plays a scenario on a game at a fixed frame rate and prints what happens. The
// game comes in as its GameScripts (the programs in game/ hand the runner the
// game's); the windowed game uses the same runner with hooks to draw and take shots.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/backend/headless/headless_host.h"
#include "platform/card_gate.h"
#include "platform/frame_loop.h"
#include "platform/game_scripts.h"
#include "platform/session.h"
#include "tools/scenario/printer.h"
#include "tools/scenario/scenario.h"

namespace gloop {

struct RunnerHooks {
  // Once the session exists, before the game starts (a test adds its listeners here).
  std::function<void(GameSession&)> session;
  // After every frame the run goes on from (a window draws and presents here).
  std::function<void(GameSession&)> frame;
  // At `shot NAME`.
  std::function<void(GameSession&, const std::string&)> shot;
};

// Runs the game's frame loop with the scenario as its events and a fixed step as its clock.
class ScenarioRunner : private FrameBackend {
 public:
  // `options` gives the assets and the store file; the scenario sets the rest.
  ScenarioRunner(const Scenario& scenario, SessionOptions options, const GameScripts& game, std::ostream& out,
                 RunnerHooks hooks = {});
  ~ScenarioRunner() override;
  // 0 when the scenario ran to its end (or the game quit), 1 on a fault at run time.
  int run();
  double time() const { return static_cast<double>(frames_) / scenario_.fps; }
  GameSession& session() { return *session_; }
  HeadlessHost& host() { return host_; }

 private:
  bool frame();  // false when the run must stop
  // The loop's side: the commands feed the input, each frame is one fixed step,
  // and presenting is the frame hook's.
  FrameEvents events() override { return {}; }
  double clock() override;
  void present(double dt) override;
  bool command(const Command& c);
  // An object by path, `@HANDLER` or `%TYPE`; nullptr when there is none.
  GameObject* find(const std::string& target);
  bool resolve(const std::string& target, Vec2& out, int line);
  bool pointerPath(Vec2 to, double seconds);
  void fault(const std::string& text);

  const Scenario& scenario_;
  SessionOptions options_;
  const GameScripts& game_;
  std::ostream& out_;
  RunnerHooks hooks_;
  HeadlessHost host_;
  std::unique_ptr<GameSession> session_;
  JsonLinePrinter printer_;
  long long frames_ = 0;
  Vec2 pointer_{};
  CardGate gate_;  // touches reach the game as a backend hands them over
  bool stopped_ = false;
  int status_ = 0;
};

}  // namespace gloop
