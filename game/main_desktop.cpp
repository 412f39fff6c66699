// gloop: the game in a desktop window (SDL2, GL ES 2, OpenAL).
//   gloop [--fullscreen] [--assets DIR] [--store PATH] [--size WxH]
//   gloop --scenario FILE [--shots DIR] [--realtime]   plays a scenario in the window,
//         writing DIR/NAME.png at each `shot NAME` and printing what happens
//   gloop --exit-after-first-frame                     prints the start-up time and exits
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "game/register.h"
#include "platform/backend/sdl/sdl_events.h"
#include "platform/backend/sdl/sdl_host.h"
#include "platform/backend/sdl/sdl_window.h"
#include "platform/backend/shared/openal_audio.h"
#include "platform/frame_loop.h"
#include "platform/render/gl_gpu.h"
#include "platform/render/renderer.h"
#include "platform/session.h"
#include "platform/store/file_medium.h"
#include "tools/scenario/runner.h"
#include "tools/scenario/scenario.h"

namespace {

using Clock = std::chrono::steady_clock;
// Set during static initialisation, before main, so the first-frame time also covers argument
// parsing and the opening of window and sound. DesktopFrames counts its clock from here too.
const Clock::time_point kProcessStart = Clock::now();

// An empty store makes playGame use defaultStorePath, and an empty scenario makes main start the
// game itself.
struct Args {
  gloop::WindowOptions window;
  std::string assets;
  std::optional<std::string> store;
  std::optional<std::string> scenario;
  std::string shots = ".";
  bool realtime = false;
  bool exitAfterFirstFrame = false;
};

int usage(const std::string& problem) {
  std::cerr << "gloop: " << problem << "\n"
            << "usage: gloop [--fullscreen] [--size WxH] [--assets DIR] [--store PATH]\n"
            << "             [--scenario FILE [--shots DIR] [--realtime]] [--exit-after-first-frame]\n";
  // Status 2 means the command or the scenario file was wrong; 1 is left for failures while
  // starting or running.
  return 2;
}

// On a bad argument this prints the usage, sets status and returns nothing; otherwise status is
// left as it was.
std::optional<Args> parseArgs(int argc, char** argv, int& status) {
  Args a;
  a.assets = gloop::defaultAssetsDir(argv[0]);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Steps i past the value so the loop does not read it as an option. It takes whatever comes
    // next, even another option: `--store --realtime` stores to a file called --realtime. At the
    // end of the line it gives null.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--fullscreen") {
      a.window.fullscreen = true;
    } else if (arg == "--realtime") {
      a.realtime = true;
    } else if (arg == "--exit-after-first-frame") {
      a.exitAfterFirstFrame = true;
    } else if (arg == "--assets" || arg == "--store" || arg == "--scenario" || arg == "--shots" ||
               arg == "--size") {
      const char* v = value();
      if (!v) {
        status = usage(arg + " needs a value");
        return std::nullopt;
      }
      // The last branch is --size, where both numbers must be read: 1280x720 passes, 1280 alone
      // fills one and fails, and 300x200 is too narrow. The numbers go straight into the options,
      // which are dropped with the rest on failure.
      if (arg == "--assets")
        a.assets = v;
      else if (arg == "--store")
        a.store = v;
      else if (arg == "--scenario")
        a.scenario = v;
      else if (arg == "--shots")
        a.shots = v;
      else if (std::sscanf(v, "%dx%d", &a.window.width, &a.window.height) != 2 || a.window.width < 320 ||
               a.window.height < 180 || a.window.width > 8192 || a.window.height > 8192) {
        status = usage(std::string("--size wants WxH (at least 320x180), not ") + v);
        return std::nullopt;
      }
    } else {
      status = usage("unknown argument " + arg);
      return std::nullopt;
    }
  }
  return a;
}

// Where progress lives between runs when no --store is given.
std::string defaultStorePath() {
  namespace fs = std::filesystem;
  std::string path = gloop::FileMedium::userDataPath("progress.txt")
                         .value_or((fs::temp_directory_path() / "gloop" / "progress.txt").string());
  // A folder that cannot be made does not throw here; the path is returned all the same.
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  return path;
}

struct Screen {
  gloop::SdlWindow& window;
  gloop::Renderer& renderer;
  // Asks for the size on every draw, so a resized window is followed by the next frame. It does
  // not swap: the frame code does that itself, and a shot can read the picture without showing it.
  void draw(gloop::GameSession& s) {
    int w = 0, h = 0;
    window.drawableSize(w, h);
    renderer.resize(w, h);
    renderer.draw(s.engine(), &s.sdk());
  }
};

int playScenario(const Args& args, Screen& screen, gloop::OpenAlAudio& audio, gloop::SdlEvents& events) {
  std::ifstream in(*args.scenario);
  if (!in) return usage("cannot read the scenario " + *args.scenario);
  gloop::Scenario scenario;
  try {
    scenario = gloop::parseScenario(in);
  } catch (const gloop::ScenarioError& e) {
    std::cerr << "gloop: " << *args.scenario << ": " << e.what() << "\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(args.shots, ec);
  // The error from making the folder is ignored because this test covers it, and it also catches a
  // path that is an ordinary file.
  if (!std::filesystem::is_directory(args.shots)) return usage("cannot make the shots folder " + args.shots);

  gloop::SessionOptions options;
  options.assetsDir = args.assets;
  // Without --store this stays empty; unlike playGame, a scenario never falls back to
  // defaultStorePath.
  options.storePath = args.store;
  bool closed = false;
  gloop::Input ignored;  // the scenario alone drives the game
  auto frameStart = Clock::now();
  gloop::RunnerHooks hooks;
  // Listening before the game starts: the first scene asks for its music in its first step.
  hooks.session = [&](gloop::GameSession& s) {
    s.out().add(&audio);
    if (const auto* assets = s.assets()) audio.setClasses(assets->soundClasses());
  };
  hooks.frame = [&](gloop::GameSession& s) {
    // Sound moves by the scenario's frame time, not the clock's, so it keeps step with the frames
    // when they run faster than real time.
    audio.update(1.0 / scenario.fps);
    // After the window is closed this hook only moves the sound on: no more events, drawing or
    // waiting.
    if (closed) return;
    closed = events.pump(ignored, screen.renderer.camera(), nullptr).quit;
    screen.draw(s);
    screen.window.swap();
    if (args.realtime) {
      auto due = frameStart + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(1.0 / scenario.fps));
      std::this_thread::sleep_until(due);
      // An on-time frame counts from when it was due, so small delays do not add up. After a long
      // stall the start is at most 100 ms back: 250 ms late at 30 fps leaves about three frames to
      // catch up without sleeping, not seven.
      frameStart = std::max(due, Clock::now() - std::chrono::milliseconds(100));
    }
  };
  int shotFailures = 0;
  hooks.shot = [&](gloop::GameSession& s, const std::string& name) {
    // A shot that cannot be written is reported and counted, and the scenario plays on.
    try {
      std::string path = gloop::shotPath(args.shots, name);
      // Drawn again because a swap need not keep the picture in the buffer.
      screen.draw(s);
      gloop::writePng(path, screen.renderer.screenshot());
      std::cerr << "gloop: shot " << path << "\n";
    } catch (const std::exception& e) {
      std::cerr << "gloop: " << e.what() << "\n";
      ++shotFailures;
    }
  };
  gloop::ScenarioRunner runner(scenario, options, gloop::gloopGame(), std::cout, hooks);
  int status = runner.run();
  // The runner's own status wins; failed shots turn only an otherwise good run into 1.
  return status != 0 ? status : shotFailures ? 1 : 0;
}

// The desktop's side of the frame loop: SDL's events, the steady clock, the window.
class DesktopFrames : public gloop::FrameBackend {
 public:
  DesktopFrames(const Args& args, gloop::GameSession& session, Screen& screen, gloop::OpenAlAudio& audio,
                gloop::SdlEvents& events)
      : args_(args), session_(session), screen_(screen), audio_(audio), events_(events) {}

  gloop::FrameEvents events() override {
    // Set by present, so the loop learns of the end at its next call here, after the first frame
    // was shown.
    if (done_) return {.closed = true};
    gloop::WindowEvents ev =
        events_.pump(session_.engine().input(), screen_.renderer.camera(), &session_.sdk());
    if (ev.focusLost) audio_.pause();
    if (ev.focusGained) audio_.resume();
    return {.closed = ev.quit};
  }

  double clock() override {
    return clock_.tick(std::chrono::duration<double>(Clock::now() - kProcessStart).count());
  }

  void present(double dt) override {
    audio_.update(dt);
    screen_.draw(session_);
    screen_.window.swap();
    // The count is raised after the test, so only the first frame gets past this line.
    if (presented_++ > 0) return;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - kProcessStart).count();
    if (!args_.exitAfterFirstFrame) return;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // The monotonic clock too, for a benchmark that starts the process itself.
    std::cout << "first frame after " << ms << " ms\n"
              << "first frame at " << (static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec)
              << " ns\n";
    done_ = true;
  }

 private:
  // Borrowed, not owned: all of these must outlive the frame loop.
  const Args& args_;
  gloop::GameSession& session_;
  Screen& screen_;
  gloop::OpenAlAudio& audio_;
  gloop::SdlEvents& events_;
  gloop::RealClock clock_;
  long long presented_ = 0;
  bool done_ = false;  // --exit-after-first-frame, once it is on screen
};

int playGame(const Args& args, Screen& screen, gloop::SdlHost& host, gloop::OpenAlAudio& audio,
             gloop::SdlEvents& events) {
  gloop::SessionOptions options;
  options.assetsDir = args.assets;
  options.storePath = args.store ? *args.store : defaultStorePath();
  options.headless = false;  // the interstitial card waits for a tap
  options.checkAssets = true;
  options.builtAssets = true;
  gloop::GameSession session(options, gloop::gloopGame(), host);
  session.out().add(&audio);
  if (const auto* assets = session.assets()) audio.setClasses(assets->soundClasses());
  session.out().add(&host);
  // Comes after both outputs and the sound classes are in place, so nothing from the first scene
  // is missed.
  session.start();
  DesktopFrames frames(args, session, screen, audio, events);
  // A fault the game plays on through was printed when it happened; a halted run ends here.
  if (gloop::runFrames(session.engine(), frames) == gloop::FrameEnd::halted) {
    std::cerr << "gloop: " << session.engine().failure() << "\n";
    return 1;
  }
  return session.engine().failed() ? 1 : 0;  // never a clean exit after a fault
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  auto args = parseArgs(argc, argv, status);
  if (!args) return status;
  if (!std::filesystem::is_directory(args->assets))
    return usage("no assets folder at " + args->assets + " (build gloop_assets, or give --assets DIR)");
  // A scenario without --realtime runs as fast as it can, so it must not wait for the display at
  // each swap.
  if (args->scenario) args->window.vsync = args->realtime;
  args->window.uploadContext = true;
  try {
    // The sound device and the first scene's art open while the window does.
    auto opening = std::async(std::launch::async, [dir = args->assets + "/audio"] {
      return std::make_unique<gloop::OpenAlAudio>(
          dir, [](std::string_view l) { std::cerr << "gloop: " << l << "\n"; });
    });
    // Stays null for a scenario, or when the scene folder names no first scene; loadAtlas is then
    // given the null pointer.
    std::shared_ptr<gloop::EarlyPages> early;
    if (!args->scenario)
      if (auto first = gloop::SceneLibrary::fromFolder(args->assets + "/scenes").nameAt(0))
        early = std::make_shared<gloop::EarlyPages>(args->assets, *first);
    // The order matters: the GPU needs the window's GL context, and the renderer needs the GPU.
    // They are destroyed in reverse, so the window goes after both.
    gloop::SdlWindow window(args->window);
    gloop::GlGpu gpu;
    gpu.shareTexturesWith(window.uploadContext());
    gloop::Renderer renderer(gpu);
    renderer.loadAtlas(args->assets, early);
    // The shaders build while the first scene's art goes up from the threads that decoded it.
    gpu.warmUp();
    renderer.setWarningSink([](std::string_view w) { std::cerr << "gloop: " << w << "\n"; });
    gloop::SdlHost host(&window);
    host.sceneArt = &renderer;  // loading bars wait for the next scene's art
    // Waits for the sound thread, and rethrows here whatever it threw, so a failure there also
    // ends in the catch below with status 1.
    std::unique_ptr<gloop::OpenAlAudio> sound = opening.get();
    gloop::OpenAlAudio& audio = *sound;
    gloop::SdlEvents events(window);
    Screen screen{window, renderer};
    if (args->scenario) return playScenario(*args, screen, audio, events);
    return playGame(*args, screen, host, audio, events);
  } catch (const std::exception& e) {
    std::cerr << "gloop: " << e.what() << "\n";
    return 1;
  }
}
