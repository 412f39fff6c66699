// Every scene the game ships loads against the built assets: scripts, fields,
// handlers, references, art and sounds all check out.
#include <gtest/gtest.h>

#include "game/register.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/session.h"

namespace gloop {
namespace {

TEST(ShippedScenes, EverySceneLoadsAgainstTheBuiltAssets) {
  HeadlessHost host;
  SessionOptions options;
  options.assetsDir = std::string(GLOOP_BINARY_DIR) + "/assets";
  GameSession session(options, gloopGame(), host);
  ASSERT_NE(session.assets(), nullptr) << "no asset manifest in " << options.assetsDir;
  ASSERT_FALSE(session.scenes().buildList().empty());
  EXPECT_EQ(session.scenes().buildList().front(), "mainmenu");
  std::vector<std::string> names = session.scenes().buildList();
  names.push_back("ratetest");
  for (const std::string& name : names) {
    session.start(name);
    session.engine().step(1.0 / 60);
    EXPECT_FALSE(session.engine().failed()) << name << ": " << session.engine().failure();
    EXPECT_EQ(session.engine().sceneName(), name);
  }
}

}  // namespace
}  // namespace gloop
