/*
 * Checks the timing and end states of small visual effects by adding one to an object, running
 * simulated time and reading the transform, sprite or recorder. The Effects fixture boots a scene
 * around an object named Fx, while the four arrow effects share one parameterised test with its
 * own engine. Effects with random waits are checked by bounds on their switching instead of by
 * exact times. The last tests cover rotating by drag, drifting, and texture scrolling that is
 * undone on disabling.
 */
#include "components/effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

class Effects : public ::testing::Test {
 protected:
  // The text may hold several objects separated by commas, as the scrolling test does, but one of
  // them must be named Fx.
  GameObject& boot(const std::string& obj) {
    f.addScene("fx", R"({"objects": [)" + obj + "]}");
    f.boot();
    f.frames(1);
    return f.object("Fx");
  }
  template <class T>
  T* add(GameObject& o) {
    return o.add<T>();
  }
  EngineFixture f;
};

struct BobCase {
  std::string type;
  // Offset from start to target. One of the two must be non-zero, since the test divides by it.
  double dx, dy;
};

class Bobbing : public ::testing::TestWithParam<BobCase> {};

// Starting at (3.3, -0.19, 2): reaches the target 0.2 away (z 0) at 0.5 s, is back at 1 s, and keeps going.
TEST_P(Bobbing, BobsAboutItsStartingPlace) {
  const BobCase& c = GetParam();
  EngineFixture f;
  f.addScene("fx", R"({"objects": [{"name": "Arrow", "pos": [3.3, -0.19, 2]}]})");
  f.boot();
  f.frames(1);
  GameObject& a = f.object("Arrow");
  a.attach(f.scripts.find(c.type)->make());
  double lo = 1e9, hi = -1e9;
  // These 60 frames are the one second that the 2.5 - 1 below takes off.
  for (int i = 0; i < 60; ++i) {
    f.frames(1);
    // Progress is 0 at the start and 1 at the target whatever the direction: for RightArrowEffect,
    // x = 3.1 gives -0.2 / -0.2 = 1.
    double along = c.dx != 0 ? (a.position().x - 3.3) / c.dx : (a.position().y + 0.19) / c.dy;
    lo = std::min(lo, along);
    hi = std::max(hi, along);
  }
  EXPECT_NEAR(lo, 0, 0.01);  // as a fraction of the way to the target
  EXPECT_NEAR(hi, 1, 0.005);
  f.seconds(2.5 - 1);  // 2.5 s after the start: at the far end again
  expectNear(a.position(), {3.3 + c.dx, -0.19 + c.dy, 0}, 0.001);
  // Removing the effect leaves the tween running.
  a.remove(a.getByType(c.type));
  // Three seconds after the start is a whole number of one-second round trips, so a tween that is
  // still running is back at its start.
  f.seconds(0.5);
  expectNear(a.position(), {3.3, -0.19, 2}, 0.001);  // back at its start, z included
}

INSTANTIATE_TEST_SUITE_P(Table, Bobbing,
                         ::testing::Values(BobCase{"LeftArrowEffect", 0.2, 0},
                                           BobCase{"RightArrowEffect", -0.2, 0},
                                           BobCase{"UpArrowEffect", 0, 0.2},
                                           BobCase{"DownArrowEffect", 0, -0.2}),
                         [](const auto& test) { return test.param.type; });

TEST_F(Effects, ScaleBtnEffectSwellsAndShrinksHalfASecondEachWay) {
  GameObject& o = boot(R"({"name": "Fx"})");
  add<ScaleBtnEffect>(o);
  f.seconds(0.5);
  EXPECT_NEAR(o.localScale().x, 1.1, 1e-3);
  EXPECT_NEAR(o.localScale().y, 1.1, 1e-3);
  f.seconds(0.5);
  EXPECT_NEAR(o.localScale().x, 1.0, 1e-3);
}

TEST_F(Effects, ArrowEffectNarrowsAtSpeedPointOne) {
  GameObject& o = boot(R"({"name": "Fx"})");
  add<ArrowEffect>(o);
  f.seconds(0.2);  // 0.02 at 0.1 per second
  EXPECT_NEAR(o.localScale().x, 0.98, 1e-3);
  // The tight tolerance shows that y is left alone while x narrows.
  EXPECT_NEAR(o.localScale().y, 1.0, 1e-9);
  f.seconds(0.2);
  EXPECT_NEAR(o.localScale().x, 1.0, 1e-3);
}

TEST_F(Effects, ButtonEffectRocksBetweenPlusAndMinusFive) {
  GameObject& o = boot(R"({"name": "Fx"})");
  add<ButtonEffect>(o);
  // The angle is set on adding, before a frame has run.
  EXPECT_NEAR(o.localEuler().z, 5, 1e-9);
  // The swing from 5 to -5 is 10 degrees at 45 a second, and -5 wraps to 355. That time is 13.33
  // frames, so the half degree allows for not landing exactly on the turning point.
  f.seconds(10.0 / 45);
  EXPECT_NEAR(wrapDegrees(o.localEuler().z), 355, 0.5);
}

TEST_F(Effects, LoopRotateTurnsTwoTurnsInSixteenSeconds) {
  GameObject& o = boot(R"({"name": "Fx"})");
  add<LoopRotate>(o);
  f.seconds(4);
  EXPECT_NEAR(wrapDegrees(o.localEuler().z), 180, 0.5);  // 45 degrees a second, clockwise
  // Half a turn looks the same both ways; the fifth second tells the direction. Clockwise gives
  // -225, which wraps to 135, where the other way would give 225.
  f.seconds(1);
  EXPECT_NEAR(wrapDegrees(o.localEuler().z), 135, 0.5);
}

TEST_F(Effects, RotationResolvesItsTargetAndTurnsSlowly) {
  GameObject& o = boot(R"({"name": "Fx"})");
  add<Rotation>(o);
  f.seconds(10);
  // 200 degrees in 10 s is 20 a second; -195 wraps to 165.
  EXPECT_NEAR(wrapDegrees(o.localEuler().z), wrapDegrees(5 - 200), 0.5);
  // One tween after ten seconds: the turning does not pile up further tweens on the object.
  EXPECT_EQ(f.engine->tweens().count(o), 1);
}

TEST_F(Effects, ReadyEffectWaitsThenBlinksEveryPointTwo) {
  GameObject& o = boot(R"({"name": "Fx", "sprite": {"image": "a", "color": [1, 1, 1, 0]}})");
  add<ReadyEffect>(o);
  auto alpha = [&] { return o.get<Sprite>()->color.a; };
  // The readings sit 0.05 s away from the switches at 0.2, 0.4 and 0.6 s, so a frame of rounding
  // cannot change them.
  f.seconds(0.15);
  EXPECT_EQ(alpha(), 0);
  f.seconds(0.1);  // 0.25
  EXPECT_EQ(alpha(), 1);
  f.seconds(0.2);  // 0.45
  EXPECT_EQ(alpha(), 0);
  f.seconds(0.2);  // 0.65
  EXPECT_EQ(alpha(), 1);
  // Removed while shown, the sprite must stay shown through a second that would otherwise have
  // held several switches.
  o.remove<ReadyEffect>();
  f.seconds(1);
  EXPECT_EQ(alpha(), 1);
}

// Random waits in [0, 1] s: never longer than a second between switches, and it keeps switching.
template <class Read>
void expectRandomBlinking(EngineFixture& f, Read read) {
  EXPECT_FALSE(read());  // switched off at once
  bool last = read();
  int switches = 0, sinceSwitch = 0, longest = 0;
  for (int i = 0; i < 600; ++i) {
    f.frames(1);
    ++sinceSwitch;
    if (read() != last) {
      last = read();
      ++switches;
      longest = std::max(longest, sinceSwitch);
      sinceSwitch = 0;
    }
  }
  // Waits averaging half a second give about 20 switches in 600 frames, well above this bound.
  EXPECT_GE(switches, 10);
  // One second is 60 frames; the extra one allows for a wait that ends between frames.
  EXPECT_LE(longest, 61);
}

TEST_F(Effects, BlinkEffectSwitchesColourAtRandom) {
  GameObject& o = boot(R"({"name": "Fx", "sprite": {"image": "a"}})");
  add<BlinkEffect>(o);
  expectRandomBlinking(f, [&] { return o.get<Sprite>()->color.a == 1; });
}

TEST_F(Effects, EyeBlinkSwitchesItsRendererAtRandom) {
  GameObject& o = boot(R"({"name": "Fx", "sprite": {"image": "a"}})");
  add<EyeBlink>(o);
  expectRandomBlinking(f, [&] { return o.get<Sprite>()->enabled(); });
  // The eye blinks by switching the renderer on and off, so its colour must stay untouched, unlike
  // with BlinkEffect.
  EXPECT_EQ(o.get<Sprite>()->color, Color::shown());
}

TEST_F(Effects, RotateAxixKeepsTheGrip) {
  GameObject& o = boot(R"({"name": "Fx", "pos": [1, 1], "rot": 30, "collider": {"size": [3, 3]}})");
  add<RotateAxix>(o);
  f.press({2, 1});  // right of the centre; the object's right axis is at 30 degrees
  // The pointer's angle about the centre, 0, minus the object's 30. On a move the object turns to
  // the pointer's angle minus this: 90 + 30 = 120, then 180 + 30 = 210.
  EXPECT_NEAR(o.get<RotateAxix>()->baseAngle, -30, 1e-4);
  EXPECT_TRUE(f.recorder.has("log 123"));
  f.moveTo({1, 2});  // a quarter turn counter-clockwise about the centre
  EXPECT_NEAR(o.euler().z, 120, 1e-3);
  f.moveTo({0, 1});
  EXPECT_NEAR(o.euler().z, 210, 1e-3);
}

TEST_F(Effects, ScrollScriptDriftsAlongItsOwnAxes) {
  GameObject& o =
      boot(R"({"name": "Fx", "scripts": [{"type": "ScrollScript", "speed": [2, 1], "direction": [1, -1]}]})");
  // Read after boot has already run a frame, so only the drift of the following second is
  // compared.
  Vec3 before = o.position();
  f.seconds(1);
  expectNear(o.position() - before, {2, -1, 0}, 1e-6);
}

TEST_F(Effects, BgScrolllingWrapsAndRestoresWhenDisabled) {
  GameObject& o = boot(R"({"name": "Fx", "sprite": {"image": "a", "offset": [0.4, 0.1]},
                          "scripts": [{"type": "bgScrollling", "speed": 0.75}]},
                         {"name": "partical1", "particles": {"order": 3}},
                         {"name": "collision", "particles": {"order": 3}})");
  // At start both particle systems draw on top and play, "collision" first.
  EXPECT_EQ(f.recorder.with("particles "),
            (std::vector<std::string>{"particles collision on", "particles partical1 on"}));
  for (const char* name : {"collision", "partical1"})
    EXPECT_EQ(f.object(name).get<ParticleSystem>()->order, 50) << name;
  f.recorder.clear();
  f.frames(1);
  double t = f.engine->time();
  ASSERT_EQ(f.recorder.with("log X1 :").size(), 1u);
  // Skips the eight characters of "log X1 :" to reach the number.
  EXPECT_NEAR(std::stod(f.recorder.with("log X1 :")[0].substr(8)), std::fmod(t * 0.75, 1.0), 1e-5);
  // Two seconds at 0.75 move the offset by 1.5, so it must wrap at least once.
  f.seconds(2);
  double u = o.get<Sprite>()->textureOffset.x;
  EXPECT_NEAR(u, std::fmod(f.engine->time() * 0.75, 1.0), 1e-9);
  EXPECT_GE(u, 0);
  EXPECT_LT(u, 1);
  // Scrolling overwrites the scene's y offset of 0.1 too, so disabling has both parts to restore.
  EXPECT_EQ(o.get<Sprite>()->textureOffset.y, 0);
  o.get<bgScrollling>()->setEnabled(false);
  EXPECT_EQ(o.get<Sprite>()->textureOffset, (Vec2{0.4, 0.1}));
}

}  // namespace
}  // namespace gloop::testing
