/*
 * Checks what outlives a scene change and what a relaunch resets. Both tests feed inline JSON
 * scenes to a fresh EngineFixture, boot it and let frames pass so the scripts run, then read the
 * state they left.
 */
#include <gtest/gtest.h>

#include "components/game_manager.h"
#include "shell/bg_sound_controller.h"
#include "shell/exit_dialog.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

const char* kMusicScene = R"({"objects": [
  {"name": "Music", "keep": "BgSoundController", "audio": {"clip": "music", "loop": true, "playOnStart": true},
   "scripts": [{"type": "BgSoundController"}]},
  {"name": "Loader", "scripts": []}
]})";

// The music keeper of a scene visited again removes itself: one tune, never restarted.
TEST(BgSoundController, ASecondCopyRemovesItself) {
  EngineFixture f;
  f.addScene("a", kMusicScene);
  f.addScene("b", R"({"objects": []})");
  f.boot();
  f.frames(2);
  BgSoundController* first = BgSoundController::live(*f.engine);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(f.recorder.count("sound Music on"), 1);
  // Covers leaving for a scene without the keeper, coming back, and reloading the scene already
  // shown; both loads of "a" bring another Music object.
  for (const char* s : {"b", "a", "a"}) {
    f.engine->loadScene(s);
    f.frames(3);
  }
  EXPECT_EQ(BgSoundController::live(*f.engine), first);
  EXPECT_EQ(f.recorder.count("sound Music on"), 1);
  int musics = 0;
  for (GameObject* o : f.engine->objects()) musics += o->name() == "Music" && !o->destroyed();
  EXPECT_EQ(musics, 1);
}

TEST(ExitDialog, ExitcheckStartsFalseOnEveryLaunch) {
  EngineFixture f;
  f.addScene("s",
             R"({"objects": [{"name": "Dialog", "pos": [10, 0], "scripts": [{"type": "ExitDialog"}]}]})");
  f.boot();
  f.frames(1);
  EXPECT_TRUE(GameManager::of(*f.engine).exitcheck);
  // The flag was true just before, so false here must come from the relaunch; no boot() follows
  // that could start the dialog again.
  f.relaunch();
  EXPECT_FALSE(GameManager::of(*f.engine).exitcheck);
}

}  // namespace
}  // namespace gloop::testing
