#pragma once
// One run of a game with everything it needs: settings, scenes, assets, the
// progress store, the advertising SDK and the engine; the game's scripts come
// from the GameScripts it is given. A relaunch keeps the store and starts
// everything else afresh, as a new process would.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/stand_in_sdk.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/events.h"
#include "platform/game_scripts.h"
#include "platform/input.h"
#include "platform/scene_library.h"
#include "platform/script.h"
#include "platform/settings.h"
#include "platform/store/progress_store.h"

namespace gloop {

// How a GameSession is set up; the defaults are the simulator's.
struct SessionOptions {
  std::string assetsDir;                 // holds scenes/, settings.json, manifest.json
  std::optional<std::string> storePath;  // none: a store in memory, kept across relaunches
  bool adsReady = true;                  // the stand-in SDK completes (false: never)
  bool headless = true;                  // the interstitial card closes by itself
  // The run's random seed: the same seed plays the same draws.
  uint32_t seed = 1;
  bool checkAssets = true;  // check art and sound names when a manifest exists
  // The game's own build of its assets (the desktop's and the page's start): every
  // file that build makes must be there, or the session refuses to start naming it.
  bool builtAssets = false;
  // Where progress lives when it is not a file (the page's local storage); wins over storePath.
  std::function<std::unique_ptr<StoreMedium>()> storeMedium;
};

// Owns one game's run and everything it stands on; relaunch() starts a new run.
class GameSession {
 public:
  // Throws std::runtime_error naming what is missing or broken.
  GameSession(SessionOptions options, const GameScripts& game, Host& host);
  ~GameSession();

  // Starts the game at build index 0 or in `scene`.
  void start(std::optional<std::string> scene = std::nullopt);
  // The process ends and the game starts again on the same store.
  void relaunch();

  // The current run's engine (a new one after relaunch()).
  Engine& engine() { return *engine_; }
  // The progress store, the same across relaunches.
  ProgressStore& store() { return *store_; }
  // The advertising SDK's stand-in (its card is drawn by the renderer).
  StandInSdk& sdk() { return *sdk_; }
  // Listeners added here hear every run, across relaunches.
  Broadcast& out() { return out_; }
  // The scene files read from the assets.
  const SceneLibrary& scenes() const { return scenes_; }
  // The built art and sounds, when the assets have a manifest; else null.
  const AssetCatalog* assets() const { return assets_ ? &*assets_ : nullptr; }
  // The assets folder the session reads.
  const std::string& assetsDir() const { return options_.assetsDir; }

 private:
  void makeEngine();
  SessionOptions options_;
  const GameScripts& game_;
  Host& host_;
  Settings settings_;
  SceneLibrary scenes_;
  std::optional<AssetCatalog> assets_;
  ScriptRegistry scripts_;
  std::unique_ptr<ProgressStore> store_;
  Broadcast out_;
  std::unique_ptr<StandInSdk> sdk_;
  std::unique_ptr<SessionState> state_;
  std::unique_ptr<Engine> engine_;
};

// The folder of the built assets: $GLOOP_ASSETS, else the one beside the program.
std::string defaultAssetsDir(const char* argv0);

}  // namespace gloop
