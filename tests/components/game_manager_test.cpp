/*
 * Checks that a GameManager belongs to one engine run: a relaunch brings back its defaults, while
 * a value in the store survives.
 */
#include "components/game_manager.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

TEST(GameManager, LivesForOneRunAndARelaunchStartsItAfreshOnTheSameStore) {
  EngineFixture f;
  f.addScene("s", R"({"objects": []})");
  f.boot();
  GameManager& gm = GameManager::of(*f.engine);
  EXPECT_EQ(&gm, &GameManager::of(*f.engine));
  EXPECT_EQ(gm.bowlcount, 0);
  EXPECT_FALSE(gm.freezerbtn);
  EXPECT_TRUE(GameManager::of(*f.engine).adsInitialize);
  // Moves the fields off their defaults, so a manager carried over would show. After the relaunch
  // it is looked up anew because gm refers to the earlier run.
  gm.bowlcount = 3;
  gm.freezerbtn = true;
  GameManager::of(*f.engine).adsInitialize = false;
  f.store.set("level", 2);

  f.relaunch();
  f.boot();
  EXPECT_EQ(GameManager::of(*f.engine).bowlcount, 0);
  EXPECT_FALSE(GameManager::of(*f.engine).freezerbtn);
  EXPECT_TRUE(GameManager::of(*f.engine).adsInitialize);
  EXPECT_EQ(f.store.get("level"), 2);
}

}  // namespace
}  // namespace gloop::testing
