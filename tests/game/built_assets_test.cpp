// The game's own start refuses built assets that lack a file the build makes,
// naming it, instead of playing on silently wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "game/register.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/session.h"

namespace gloop {
namespace {

namespace fs = std::filesystem;

// The built assets with `missing` left out: small files copied, the rest linked.
fs::path assetsWithout(const std::string& missing) {
  const fs::path from = fs::path(GLOOP_BINARY_DIR) / "assets";
  const fs::path to = fs::temp_directory_path() / ("gloop-built-" + std::to_string(getpid()));
  fs::remove_all(to);
  fs::create_directories(to / "scenes");
  for (const auto& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    if (name == "scenes") continue;
    if (name == "manifest.json" || name == "settings.json")
      fs::copy_file(e.path(), to / name);
    else
      fs::create_symlink(e.path(), to / name);
  }
  for (const auto& e : fs::directory_iterator(from / "scenes"))
    fs::copy_file(e.path(), to / "scenes" / e.path().filename());
  fs::remove(to / missing);
  return to;
}

TEST(BuiltAssets, AMissingFileIsNamedAtStart) {
  for (const std::string missing : {"manifest.json", "scenes/process.json"}) {
    const fs::path dir = assetsWithout(missing);
    HeadlessHost host;
    SessionOptions options;
    options.assetsDir = dir.string();
    options.builtAssets = true;
    try {
      GameSession session(options, gloopGame(), host);
      ADD_FAILURE() << "started without " << missing;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()),
                (dir / missing).string() + ": missing from the built assets (build them again)");
    }
    // Whole again, the same start goes ahead.
    fs::copy_file(fs::path(GLOOP_BINARY_DIR) / "assets" / missing, dir / missing);
    GameSession session(options, gloopGame(), host);
    session.start();
    session.engine().step(1.0 / 60);
    EXPECT_FALSE(session.engine().failed()) << session.engine().failure();
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace gloop
