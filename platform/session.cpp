#include "platform/session.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/store/file_medium.h"
#include "platform/store/memory_medium.h"

namespace gloop {

GameSession::GameSession(SessionOptions options, const GameScripts& game, Host& host)
    : options_(std::move(options)),
      game_(game),
      host_(host),
      settings_(Settings::load(options_.assetsDir + "/settings.json")),
      scenes_(SceneLibrary::fromFolder(options_.assetsDir + "/scenes")) {
  std::string manifest = options_.assetsDir + "/manifest.json";
  if (options_.builtAssets) {
    // Without them the game would play on silently wrong (art at wrong sizes, no keepers).
    for (const std::string& file : {manifest, options_.assetsDir + "/scenes/process.json"})
      if (!std::filesystem::is_regular_file(file))
        throw std::runtime_error(file + ": missing from the built assets (build them again)");
  }
  if ((options_.checkAssets || options_.builtAssets) && std::filesystem::exists(manifest))
    assets_ = AssetCatalog::load(manifest);
  game_.registerScripts(scripts_);
  std::unique_ptr<StoreMedium> medium;
  if (options_.storeMedium)
    medium = options_.storeMedium();
  else if (options_.storePath)
    medium = std::make_unique<FileMedium>(*options_.storePath);
  else
    medium = std::make_unique<MemoryMedium>();  // outlives the engine, so a relaunch finds it
  store_ = std::make_unique<ProgressStore>(std::move(medium));
  store_->setRules(game_.storeRules());
}

GameSession::~GameSession() {
  engine_.reset();
  sdk_.reset();
}

void GameSession::makeEngine() {
  engine_.reset();
  sdk_ = std::make_unique<StandInSdk>(
      out_, options_.adsReady ? StandInSdk::Mode::Ready : StandInSdk::Mode::Never, options_.headless);
  sdk_->setNetwork([this] { return host_.networkReachable(); });
  state_ = game_.newRunState();  // a new run starts the game's counters from zero
  engine_ = std::make_unique<Engine>(EngineSetup{host_, settings_, *store_, *sdk_, scripts_, scenes_,
                                                 assets(), options_.seed, state_.get()});
  engine_->events().add(&out_);
  game_.beforeFirstScene(*engine_);
}

void GameSession::start(std::optional<std::string> scene) {
  makeEngine();
  engine_->boot(std::move(scene));
}

void GameSession::relaunch() {
  engine_.reset();
  store_->reload();
  makeEngine();
  engine_->boot();
}

std::string defaultAssetsDir(const char* argv0) {
  if (const char* env = std::getenv("GLOOP_ASSETS")) return env;
  namespace fs = std::filesystem;
  fs::path dir = fs::weakly_canonical(fs::path(argv0)).parent_path();
  // Installed beside the program, or in the build tree one level up.
  for (fs::path p : {dir / "assets", dir.parent_path() / "assets"})
    if (fs::exists(p / "scenes")) return p.string();
  return (dir / "assets").string();
}

}  // namespace gloop
