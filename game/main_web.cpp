// gloop-web: the game on the page (WebGL 1, html5.h input, OpenAL, local storage).
// With `--scenario FILE` (the page passes ?scenario=NAME or ?scenario_text=...)
// it first plays the scenario, hands each `shot NAME` to the page as PNG bytes
// (window.gloopShots[NAME]) and then goes on as the game. `--debug` (?debug)
// writes the game's debug log lines to the page's console. The art is fetched
// from art/ as scenes need it; a scenario waits until all of it has arrived.
#include <emscripten.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/register.h"
#include "platform/backend/shared/openal_audio.h"
#include "platform/backend/web/local_storage_medium.h"
#include "platform/backend/web/web_art.h"
#include "platform/backend/web/web_page.h"
#include "platform/frame_loop.h"
#include "platform/live_buttons.h"
#include "platform/render/gl_gpu.h"
#include "platform/render/renderer.h"
#include "platform/session.h"
#include "tools/scenario/runner.h"
#include "tools/scenario/scenario.h"

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kArtUrl = "art/";  // beside index.html
// The sound opens at the latest this many frames after the first.
constexpr long long kAudioLatestFrame = 60;

void tellPage(const char* what, const std::string& text) { gloop::WebPage::tell(what, text); }

// A scene the loading bar leads to waits for its art and for the sounds the page
// fetches once the menu is up (the menu and the selection use none of them).
class PageScenes : public gloop::SceneArt {
 public:
  explicit PageScenes(gloop::SceneArt& art) : art_(art) {}
  void prepare(std::string_view scene) override { art_.prepare(scene); }
  bool ready(std::string_view scene) const override {
    return art_.ready(scene) && gloop::WebPage::laterArrived();
  }

 private:
  gloop::SceneArt& art_;
};

class WebGame : public gloop::FrameBackend {
 public:
  // A scenario plays without waiting for anything, so it keeps every page decoded.
  explicit WebGame(bool scenario)
      : WebGame(scenario, gloop::Atlas::load(std::string(kAssets) + "/atlas.json")) {}

 private:
  // atlas.json is read once, for the fetcher's pages and the renderer.
  WebGame(bool scenario, gloop::Atlas atlas)
      : page_("#canvas"),
        renderer_(gpu_),
        // The audio context is made once the menu can be played, not on the way to it.
        audio_(
            std::string(kAssets) + "/audio",
            [](std::string_view l) { std::cerr << "gloop: " << l << std::endl; }, {},
            gloop::AudioOpen::later),
        scenes_(renderer_),
        art_(gpu_, kArtUrl, atlas.pages(), scenario) {
    renderer_.loadAtlas(std::move(atlas), art_);
    // Built now, while the GPU has nothing else to do: asking whether they built
    // after the first frame's uploads waits until the GPU has taken all of those.
    gpu_.buildShaders();
    page_.onHidden = [this](bool hidden) {
      if (hidden) {
        audio_.pause();
      } else {
        audio_.resume();
        clock_.restart();  // its next step is one frame long, not the time it stood still
      }
    };
    renderer_.setWarningSink([](std::string_view w) { std::cerr << "gloop: " << w << std::endl; });
    page_.sceneArt = &scenes_;  // loading bars wait for the next scene's art and sounds
    audio_.setPending([] { return !gloop::WebPage::laterArrived(); });
  }

 public:
  // Plays the scenario at once (the page shows nothing meanwhile) and keeps its
  // session for the game that follows.
  int playScenario(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the scenario " + file);
    scenario_ = gloop::parseScenario(in);
    audio_.open();
    gloop::SessionOptions options;
    options.assetsDir = kAssets;
    gloop::RunnerHooks hooks;
    // Listening before the game starts: the first scene asks for its music in its first step.
    hooks.session = [this](gloop::GameSession& s) { listen(s); };
    hooks.frame = [this](gloop::GameSession&) { audio_.update(1.0 / scenario_.fps); };
    hooks.shot = [this](gloop::GameSession& s, const std::string& name) {
      try {
        gloop::shotPath("", name);  // the same names as the desktop accepts
        draw(s);
        gloop::WebPage::publishShot(name, gloop::encodePng(renderer_.screenshot()));
      } catch (const std::exception& e) {
        std::cerr << "gloop: " << e.what() << std::endl;
      }
    };
    runner_ =
        std::make_unique<gloop::ScenarioRunner>(scenario_, options, gloop::gloopGame(), std::cout, hooks);
    int status = runner_->run();
    if (runner_->session().engine().halted()) return status;
    session_ = &runner_->session();
    session_->out().add(&page_);
    // The game plays on live after its scenario: its links open as the page opens them.
    runner_->host().opener = [this](std::string_view url) { return page_.openLink(url); };
    return status;
  }

  void startGame() {
    gloop::SessionOptions options;
    options.assetsDir = kAssets;
    options.headless = false;  // the interstitial card waits for a tap
    options.storeMedium = [] { return std::make_unique<gloop::LocalStorageMedium>(); };
    options.builtAssets = true;
    own_ = std::make_unique<gloop::GameSession>(options, gloop::gloopGame(), page_);
    session_ = own_.get();
    listen(*session_);
    session_->out().add(&page_);
    session_->start();
  }

  void debugLog(bool on) { page_.setDebugLog(on); }

  // The scenario starts in the first frame that finds all the art fetched.
  void queueScenario(std::string file) {
    scenarioFile_ = std::move(file);
    art_.fetchAll();
  }

  // The game's own clock, for the page's tests: it stands still while paused.
  double gameTime() const { return session_ ? session_->engine().time() : 0; }

  void frame() {
    // Hidden or covered by the turn-your-phone picture: nothing runs on.
    if (stopped_ || page_.paused()) return;
    try {
      step();
    } catch (const std::exception& e) {
      stopped_ = true;
      std::cerr << "gloop: " << e.what() << std::endl;
      tellPage("fail", e.what());
    }
  }

 private:
  void step() {
    if (!scenarioFile_.empty()) {
      if (!art_.allFetched()) return;
      std::string file = std::move(scenarioFile_);
      scenarioFile_.clear();
      int status = playScenario(file);
      tellPage("scenarioDone", std::to_string(status));
    }
    if (!session_) return;
    // Only a run that cannot go on covers the game with the page's error screen: a
    // fault the game plays on through is in the console, where it was reported.
    switch (gloop::runFrame(session_->engine(), *this)) {
      case gloop::FrameEnd::running:
        break;
      case gloop::FrameEnd::halted:
        stopped_ = true;
        tellPage("fail", session_->engine().failure());
        break;
      case gloop::FrameEnd::closed:
      case gloop::FrameEnd::quit:
        stopped_ = true;
        break;
    }
  }

  // The page's side of the frame loop: html5.h's queued input, the page's clock, the canvas.
  gloop::FrameEvents events() override {
    // The menu can be played (or has been up a while without a button to tap) and
    // its sounds are in: the sound starts what the game asked for by now, after a
    // frame that opens its device and one that reads the clips. Until a tap a
    // phone's browser keeps the sound suspended anyway.
    if ((interactive_ || frames_ > kAudioLatestFrame) && gloop::WebPage::firstSoundsArrived() &&
        !audio_.prepare())
      audio_.open();
    // While the scene's art is on its way the old frame stays on screen and the
    // game waits with it; taps wait in the queue.
    if (renderer_.held()) return {.hold = true};
    page_.drain(session_->engine().input(), renderer_.camera(), &session_->sdk());
    return {};
  }

  double clock() override { return clock_.tick(gloop::WebPage::now()); }

  void present(double dt) override {
    audio_.update(dt);
    draw(*session_);
    if (renderer_.held()) return;
    if (frames_++ == 0) tellPage("firstFrame", std::to_string(gloop::WebPage::now() * 1000.0));
    // The first frame the player can tap a button in, with all of the menu's own art
    // shown: the page fetches the rest only now, so it never competes with the menu's.
    gloop::Engine& engine = session_->engine();
    if (!interactive_ && (renderer_.warmed() || renderer_.ready(engine.sceneName())) &&
        gloop::showsLiveButton(engine, renderer_.camera().halfWidth(), renderer_.camera().halfHeight())) {
      interactive_ = true;
      tellPage("interactive", std::to_string(gloop::WebPage::now() * 1000.0));
    }
  }

  void listen(gloop::GameSession& s) {
    s.out().add(&audio_);
    if (const auto* assets = s.assets()) audio_.setClasses(assets->soundClasses());
  }

  void draw(gloop::GameSession& s) {
    int w = 1, h = 1;
    page_.fitCanvas(w, h);
    renderer_.resize(w, h);
    renderer_.draw(s.engine(), &s.sdk());
  }

  gloop::WebPage page_;
  gloop::GlGpu gpu_;
  gloop::Renderer renderer_;
  gloop::OpenAlAudio audio_;
  PageScenes scenes_;
  gloop::WebArt art_;
  std::string scenarioFile_;
  gloop::Scenario scenario_;
  std::unique_ptr<gloop::ScenarioRunner> runner_;
  std::unique_ptr<gloop::GameSession> own_;
  gloop::GameSession* session_ = nullptr;
  gloop::RealClock clock_;
  long long frames_ = 0;
  bool stopped_ = false;
  bool interactive_ = false;
};

WebGame* theGame = nullptr;
void frame(void* game) { static_cast<WebGame*>(game)->frame(); }

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE double gloop_game_time() { return theGame ? theGame->gameTime() : 0; }

int main(int argc, char** argv) {
  std::optional<std::string> scenario;
  bool debugLog = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--scenario" && i + 1 < argc)
      scenario = argv[++i];
    else if (arg == "--debug")
      debugLog = true;
    else
      std::cerr << "gloop: unknown argument " << arg << std::endl;
  }
  try {
    auto* game = new WebGame(scenario.has_value());  // lives as long as the page
    theGame = game;
    game->debugLog(debugLog);
    if (scenario)
      game->queueScenario(*scenario);
    else
      game->startGame();
    gloop::WebPage::runForever(frame, game);
  } catch (const std::exception& e) {
    std::cerr << "gloop: " << e.what() << std::endl;
    tellPage("fail", e.what());
    return 1;
  }
  return 0;
}
