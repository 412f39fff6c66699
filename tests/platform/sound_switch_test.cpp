// The engine's sound switch: while off, no sound reaches the listeners (so no
// backend plays one); on again, the loops that are meant to play come back.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

TEST(SoundSwitch, OffSilencesEverySourceAndOnBringsBackTheLoops) {
  EngineFixture fx;
  auto source = [&](const std::string& name, bool loop) -> AudioSource& {
    auto* a = fx.make(name).add<AudioSource>();
    a->clip = name;
    a->loop = loop;
    return *a;
  };
  AudioSource& music = source("music", true);
  AudioSource& praise = source("amazing", false);
  AudioSource& pour = source("pour", true);
  music.play();
  praise.play();
  fx.recorder.clear();

  fx.engine->setSoundOn(false);
  EXPECT_FALSE(fx.engine->soundOn());
  // Whatever was playing is stopped at the listeners, and nothing new starts.
  EXPECT_EQ(fx.recorder.with("sound "), (std::vector<std::string>{"sound music off", "sound amazing off"}));
  fx.recorder.clear();
  pour.play();
  praise.play();
  praise.stop();
  fx.engine->setSoundOn(false);  // already off: nothing more
  EXPECT_TRUE(fx.recorder.with("sound ").empty());
  // The scripts still see their sources as playing or not.
  EXPECT_TRUE(pour.playing());
  EXPECT_FALSE(praise.playing());

  // On again: the loops still meant to play start; a one-shot is not replayed.
  fx.engine->setSoundOn(true);
  EXPECT_EQ(fx.recorder.with("sound "), (std::vector<std::string>{"sound music on", "sound pour on"}));
  fx.recorder.clear();
  praise.play();
  EXPECT_EQ(fx.recorder.with("sound "), (std::vector<std::string>{"sound amazing on"}));
}

}  // namespace
}  // namespace gloop::testing
