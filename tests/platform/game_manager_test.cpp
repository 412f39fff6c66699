#include "shell/game_manager.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

TEST(GameManager, LivesForOneRunAndARelaunchStartsItAfreshOnTheSameStore) {
  EngineFixture f;
  f.addScene("s", R"({"objects": []})");
  f.boot();
  GameManager& gm = GameManager::Instance();
  EXPECT_EQ(&gm, &GameManager::Instance());
  EXPECT_EQ(gm.bowlcount, 0);
  EXPECT_FALSE(gm.freezerbtn);
  EXPECT_TRUE(GameManager::Ads_Intialize());
  gm.bowlcount = 3;
  gm.freezerbtn = true;
  GameManager::Ads_Intialize() = false;
  f.store.set("level", 2);

  f.relaunch();
  f.boot();
  EXPECT_EQ(GameManager::Instance().bowlcount, 0);
  EXPECT_FALSE(GameManager::Instance().freezerbtn);
  EXPECT_TRUE(GameManager::Ads_Intialize());
  EXPECT_EQ(f.store.get("level"), 2);
}

}  // namespace
}  // namespace gloop::testing
