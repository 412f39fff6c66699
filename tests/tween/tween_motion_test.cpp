// How the tweens move things: values over time, loops, speed, punch, rotation rules.
#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/easing.h"
#include "tests/tween/tween_support.h"

namespace gloop::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Runs a linear move along x and a punch along y on one object. The two must add up without
// disturbing each other, and the punch must leave nothing behind.
TEST_F(TweenTest, PunchAddsToAMoveAndLeavesNoDisplacement) {
  GameObject& o = f.make("Salt");
  o.setPosition({1, 2, 0});
  tween::MoveTo(o, {{"x", 3}, {"time", 1}, {"easetype", "linear"}});
  tween::PunchPosition(o, {{"y", 0.5}, {"time", 1}, {"speed", 3}});  // a punch ignores speed
  f.frames(3);
  // Three frames of 1/60 s are 0.05 s, so x has covered 0.05 of its 2 units and stands at 1.1.
  expectNear(o.position(), {1 + 2 * 0.05, 2 + 0.5 * ease::punch(0.05), 0}, 1e-12);
  double biggest = 0;
  // Plays frames 4 to 59, one short of the end, and follows the punch's largest swing while x
  // keeps to its straight line.
  for (int i = 3; i < 59; ++i) {
    f.frames(1);
    EXPECT_NEAR(o.position().x, 1 + 2.0 * (i + 1) / 60, 1e-9);
    biggest = std::max(biggest, std::abs(o.position().y - 2));
  }
  EXPECT_GT(biggest, 0.3);  // it did shake
  f.frames(1);
  expectNear(o.position(), {3, 2, 0}, 1e-12);
  EXPECT_EQ(tweens().total(), 0);
}

TEST_F(TweenTest, PunchShakesAlongTheObjectsOwnAxes) {
  GameObject& o = f.make("Tilted");
  // Turned by 90 degrees, the object's own x axis points along world y, so the punch asked for on
  // x shows up in y.
  o.setEuler({0, 0, 90});
  tween::PunchPosition(o, {{"x", 0.5}, {"time", 1}});
  f.frames(3);
  expectNear(o.position(), {0, 0.5 * ease::punch(0.05), 0}, 1e-12);
  f.frames(57);
  expectNear(o.position(), {0, 0, 0}, 1e-12);
  EXPECT_EQ(tweens().count(o), 0);
}

TEST_F(TweenTest, LoopingPunchComesBackToRestEveryRound) {
  GameObject& o = f.make("Shaker");
  tween::PunchPosition(o, {{"y", 0.5}, {"time", 1}, {"looptype", "loop"}});
  // Each round is 60 frames. It is sampled halfway, where the object must be displaced, and at the
  // end, where it must be back at rest.
  for (int round = 0; round < 3; ++round) {
    f.frames(30);
    EXPECT_NE(o.position().y, 0) << round;
    f.frames(30);
    EXPECT_NEAR(o.position().y, 0, 1e-12) << round;
  }
  f.frames(3);
  // Three frames into the fourth round the value equals that of a first round, so no displacement
  // has built up.
  EXPECT_NEAR(o.position().y, 0.5 * ease::punch(0.05), 1e-12);
  EXPECT_EQ(tweens().count(o), 1);
}

struct RotateCase {
  double start;     // current z angle
  double target;    // requested z
  double resolved;  // where it ends
};

// The start angle is first wrapped to a turn from 0 to 360. In these rows, a target more than 180
// degrees away from it is then moved by a single 360 towards it. From 0, -1080 becomes -720; from
// 350, 10 becomes 370; from 5, -5 is near enough to stay as it is.
TEST_F(TweenTest, RotateToResolvesEachTargetOnceAgainstTheWrappedAngle) {
  const RotateCase cases[] = {
      {0, -1080, -720},     // two full turns, not three
      {5, -15000, -14640},  // a long steady spin
      {350, 10, 370},       // the short way over 360
      {10, 350, -10},       // the short way under 0
      {-30, 0, 360},        // -30 is 330 once wrapped
      {720, 30, 30},        // whole turns fall away
      {5, -5, -5},         {0, 90, 90},
  };
  for (const RotateCase& c : cases) {
    GameObject& o = f.make("Wheel");
    o.setEuler({-400, 0, c.start});  // x is not asked for: it keeps its raw value
    tween::RotateTo(o, {{"z", c.target}, {"time", 1}, {"easetype", "linear"}});
    run(0.5);
    double from = wrapDegrees(c.start);
    // With a linear ease, half the time gives the midpoint of the wrapped start and the resolved
    // target. For -30 to 0 that is (330 + 360) / 2 = 345.
    EXPECT_NEAR(o.euler().z, (from + c.resolved) / 2, 1e-9) << c.start << " -> " << c.target;
    run(0.5);
    EXPECT_NEAR(o.euler().z, c.resolved, 1e-9) << c.start << " -> " << c.target;
    // Compared exactly: an axis left out of the request is not even wrapped, so -400 remains -400.
    EXPECT_EQ(o.euler().x, -400);
    EXPECT_EQ(tweens().count(o), 0);
    o.destroy();
  }
}

// Duration with "speed": the distance from the start values to the target over the speed.
struct SpeedCase {
  const char* what;
  TweenOp op;
  TweenRequest request;
  // Has to be a whole number of frames at 60 per second, as the test checks the exact frame in
  // which the tween ends.
  double seconds;
  Vec3 end;
};

// Reads the property that the given operation changes. The default covers both MoveTo and
// PunchPosition, which act on the position.
Vec3 valueOf(const GameObject& o, TweenOp op) {
  switch (op) {
    case TweenOp::ScaleTo:
      return o.localScale();
    case TweenOp::RotateTo:
    case TweenOp::RotateBy:
      return o.euler();
    default:
      return o.position();
  }
}

// The distance is the straight line over all axes: 3 and 4 make 5 units, and at 2.5 per second
// that takes 2 s. Scaling by 0.3 and 0.4 together is 0.5. For RotateTo the resolved target counts,
// so -1080 from 0 is 720 degrees, 16 s at 45. A punch takes its time from "time" alone.
TEST_F(TweenTest, SpeedGivesTheDurationFromTheDistance) {
  const SpeedCase cases[] = {
      {"move 5 units at 2.5", TweenOp::MoveTo, {{"x", 3}, {"y", 4}, {"speed", 2.5}}, 2, {3, 4, 0}},
      {"move to a whole point", TweenOp::MoveTo, {{"position", Vec3{0, 0, 2}}, {"speed", 4}}, 0.5, {0, 0, 2}},
      {"narrow to 0.98 at 0.1", TweenOp::ScaleTo, {{"x", 0.98}, {"speed", 0.1}}, 0.2, {0.98, 1, 1}},
      {"swell both axes", TweenOp::ScaleTo, {{"x", 1.3}, {"y", 1.4}, {"speed", 1}}, 0.5, {1.3, 1.4, 1}},
      {"quarter turn at 45", TweenOp::RotateTo, {{"z", 90}, {"speed", 45}}, 2, {0, 0, 90}},
      {"-1080 at 45 resolves to -720", TweenOp::RotateTo, {{"z", -1080}, {"speed", 45}}, 16, {0, 0, -720}},
      {"turn by -1080 at 108", TweenOp::RotateBy, {{"z", -1080}, {"speed", 108}}, 10, {0, 0, -1080}},
      {"punch runs for its time",
       TweenOp::PunchPosition,
       {{"y", 0.5}, {"speed", 3}, {"time", 1}},
       1,
       {0, 0, 0}},
      {"zero distance ends at once", TweenOp::MoveTo, {{"x", 0}, {"speed", 2}}, 1.0 / 60, {0, 0, 0}},
  };
  for (const SpeedCase& c : cases) {
    GameObject& o = f.make("Mover");
    TweenRequest request = c.request;
    // The rows are const, so the ease is added to a copy.
    request.push_back({"easetype", "linear"});
    f.engine->tweens().add(o, c.op, request);
    // Rounds because a product such as 1.0 / 60 * 60 need not be exact, and cutting it off could
    // lose a frame.
    int frames = static_cast<int>(std::lround(c.seconds * 60));
    f.frames(frames - 1);
    // One frame before the end the tween must still be there. With zero distance no frame has run
    // yet and the request is still counted.
    EXPECT_EQ(tweens().count(o), 1) << c.what;
    f.frames(1);
    EXPECT_EQ(tweens().count(o), 0) << c.what;
    expectNear(valueOf(o, c.op), c.end, 1e-9);
    o.destroy();
  }
}

TEST_F(TweenTest, SpeedIsMeasuredFromWhereTheObjectIsWhenTheDelayEnds) {
  GameObject& o = f.make("Late");
  tween::MoveTo(o, {{"x", 3}, {"speed", 1}, {"delay", 0.5}, {"easetype", "linear"}});
  run(0.25);
  // Moved during the delay, the object has 2 units left instead of 3. At speed 1 the move
  // therefore ends 2 s after the delay, and one second into it x is 1 + 1 = 2.
  o.setPosition({1, 0, 0});
  run(0.25 + 1);
  EXPECT_NEAR(o.position().x, 2, 1e-9);
  EXPECT_EQ(tweens().count(o), 1);
  run(1);
  EXPECT_NEAR(o.position().x, 3, 1e-9);
  EXPECT_EQ(tweens().count(o), 0);
}

// The object is moved to x = 2 during the delay, so the move runs from 2 to 4 and its midpoint is
// 3. The new y also stays, as the request names only x.
TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayRunsOut) {
  GameObject& o = f.make("Waiting");
  tween::MoveTo(o, {{"x", 4}, {"time", 0.5}, {"delay", 0.5}, {"easetype", "linear"}});
  run(0.25);
  EXPECT_EQ(o.position().x, 0);
  o.setPosition({2, 1, 0});  // moved by someone else while the tween waits
  run(0.25);
  EXPECT_NEAR(o.position().x, 2, 1e-9);
  run(0.25);
  expectNear(o.position(), {3, 1, 0}, 1e-9);
  run(0.25);
  expectNear(o.position(), {4, 1, 0}, 1e-9);
  EXPECT_EQ(tweens().count(o), 0);
}

TEST_F(TweenTest, TheFrameInWhichTheDelayRunsOutAlsoRunsItsLeftover) {
  GameObject& o = f.make("Leftover");
  tween::MoveTo(o, {{"x", 1}, {"time", 1}, {"delay", 0.25}, {"easetype", "linear"}});
  // Two frames of 0.1 s end at 0.2 s, still inside the delay of 0.25 s.
  f.frames(2, 0.1);
  EXPECT_EQ(o.position().x, 0);
  f.frames(1, 0.1);  // 0.05 s of this frame lie beyond the delay
  EXPECT_NEAR(o.position().x, 0.05, 1e-9);
  // Five frames make 0.5 s; less the delay, 0.25 s of the move have run.
  f.frames(2, 0.1);
  EXPECT_NEAR(o.position().x, 0.25, 1e-9);
}

struct Sample {
  double at;  // seconds since the request
  double value;
};

TEST_F(TweenTest, PingPongBobsBackAndForthWithoutEnd) {
  // A hint arrow sinking by 0.2 from y = -0.19 and back, 0.5 s each way.
  GameObject& o = f.make("DownArrow");
  o.setPosition({0, -0.19, 0});
  tween::MoveTo(o, {{"position", Vec3{0, -0.39, 0}},
                    {"time", 0.5},
                    {"easetype", "easeOutSine"},
                    {"looptype", "pingPong"}});
  // Halfway through a swing easeOutSine is sin(pi/4), about 0.707, so y is near -0.331. The same
  // value is due at 0.75 s, on the way back: the return replays the curve in reverse. Easing
  // afresh from -0.39 would give about -0.249 there.
  const double quarter = -0.19 - 0.2 * std::sin(kPi / 4);
  const Sample samples[] = {{0.25, quarter}, {0.5, -0.39}, {0.75, quarter}, {1.0, -0.19},
                            {1.25, quarter}, {1.5, -0.39}, {10.0, -0.19}};
  double now = 0;
  for (const Sample& s : samples) {
    // Sample times count from the request, so only the time since the last sample is run.
    run(s.at - now);
    now = s.at;
    EXPECT_NEAR(o.position().y, s.value, 1e-9) << "at " << s.at;
    EXPECT_EQ(o.position().x, 0);
  }
  EXPECT_EQ(tweens().count(o), 1);
}

TEST_F(TweenTest, PingPongScaleSwellsAndShrinks) {
  GameObject& o = f.make("PlayButton");
  tween::ScaleTo(
      o, {{"x", 1.1}, {"y", 1.1}, {"time", 0.5}, {"easetype", "easeOutElastic"}, {"looptype", "pingpong"}});
  run(0.5);
  expectNear(o.localScale(), {1.1, 1.1, 1}, 1e-9);
  run(0.5);
  expectNear(o.localScale(), {1, 1, 1}, 1e-9);
  // A fifth of the way into the third swing, which again goes outwards.
  run(0.1);
  EXPECT_GT(o.localScale().x, 1.1);  // the elastic overshoots on the way out
}

TEST_F(TweenTest, RockingRotationBetweenPlusAndMinusFive) {
  GameObject& o = f.make("Button");
  o.rotateSelf(5);
  tween::RotateTo(o, {{"z", -5}, {"speed", 45}, {"easetype", "linear"}, {"looptype", "pingPong"}});
  // At 45 degrees per second a frame of 1/45 s turns exactly one degree. At 1/60 s a swing would
  // take 13.3 frames and its ends would fall between frames.
  const double dt = 1.0 / 45;  // each 10-degree swing takes 10 frames
  f.frames(5, dt);
  EXPECT_NEAR(o.euler().z, 0, 1e-9);
  f.frames(5, dt);
  EXPECT_NEAR(o.euler().z, -5, 1e-9);
  f.frames(10, dt);
  EXPECT_NEAR(o.euler().z, 5, 1e-9);
  f.frames(10, dt);
  EXPECT_NEAR(o.euler().z, -5, 1e-9);
}

TEST_F(TweenTest, LoopRestartsFromTheStartValues) {
  GameObject& o = f.make("Looper");
  tween::MoveTo(o, {{"x", 1}, {"time", 1}, {"easetype", "linear"}, {"loopType", "loop"}});
  // At a round's end the object stands on the target, so 1.0 s gives 1 and not 0. The jump back
  // shows in the next round: at 1.25 s x is 0.25.
  const Sample samples[] = {{0.5, 0.5}, {1.0, 1.0}, {1.25, 0.25}, {2.5, 0.5}, {10.0, 1.0}};
  double now = 0;
  for (const Sample& s : samples) {
    run(s.at - now);
    now = s.at;
    EXPECT_NEAR(o.position().x, s.value, 1e-9) << "at " << s.at;
  }
  EXPECT_EQ(tweens().count(o), 1);
}

TEST_F(TweenTest, LoopedRotateToStartsAgainFromTheStartAngle) {
  // -1080 at 45 degrees per second: resolves to -720, 16 s a round.
  GameObject& o = f.make("Loop");
  tween::RotateTo(o, {{"z", -1080}, {"speed", 45}, {"easetype", "linear"}, {"looptype", "loop"}});
  run(8);
  EXPECT_NEAR(o.euler().z, -360, 1e-9);
  run(8);
  EXPECT_NEAR(o.euler().z, -720, 1e-9);
  // One frame into the second round: 45 / 60 = 0.75 degrees from the start angle of 0, not from
  // -720.
  f.frames(1);
  EXPECT_NEAR(o.euler().z, -0.75, 1e-9);
  run(8);
  EXPECT_NEAR(o.euler().z, -360.75, 1e-9);
  EXPECT_EQ(tweens().count(o), 1);
}

TEST_F(TweenTest, RotateByLoopSpinsSteadilyFromWhereEachRoundEnded) {
  GameObject& o = f.make("sparkle");
  // Unlike a looped RotateTo, each round adds its turn to the angle where the last one ended, so
  // the angle keeps growing past -1080.
  tween::RotateBy(o, {{"z", -1080}, {"time", 10}, {"easetype", "linear"}, {"looptype", "loop"}});
  run(5);
  EXPECT_NEAR(o.euler().z, -540, 1e-9);
  run(5);
  EXPECT_NEAR(o.euler().z, -1080, 1e-9);
  // Across the round's end: 108 degrees per second, 1.8 per frame, no jump back.
  for (int i = 0; i < 3; ++i) {
    double before = o.euler().z;
    f.frames(1);
    EXPECT_NEAR(o.euler().z - before, -1.8, 1e-9);
  }
  // Takes off the 10 s and the three frames already played, to arrive at 15 s: 15 * 108 = 1620
  // degrees.
  run(15 - 10 - 3.0 / 60);
  EXPECT_NEAR(o.euler().z, -1620, 1e-8);
  run(10);
  // 25 s at 108 degrees per second. The tolerance is wider than above because rounding adds up
  // over many frames.
  EXPECT_NEAR(o.euler().z, -2700, 1e-8);
  EXPECT_EQ(tweens().count(o), 1);
}

TEST_F(TweenTest, RotateByOnceTurnsByTheAmountWithItsEase) {
  GameObject& o = f.make("Dial");
  o.setEuler({0, 0, 30});
  tween::RotateBy(o, {{"z", 90}, {"time", 1}, {"easetype", "easeOutQuad"}});
  run(0.5);
  // easeOutQuad is 0.75 at half time, so the dial has turned 67.5 of its 90 degrees and shows
  // 97.5.
  EXPECT_NEAR(o.euler().z, 30 + 90 * 0.75, 1e-9);
  run(0.5);
  EXPECT_NEAR(o.euler().z, 120, 1e-9);
  EXPECT_EQ(tweens().count(o), 0);
}

TEST_F(TweenTest, DefaultsAreOneSecondEaseOutExpoWorldSpace) {
  GameObject& parent = f.make("Panel");
  parent.setPosition({10, 0, 0});
  GameObject& o = f.make("Title", &parent);
  // Gives neither time, ease nor space. The child starts at its parent's x of 10, so 12 is a world
  // position: 2 units away, and 2 in the parent's space at the end.
  tween::MoveTo(o, {{"x", 12}});
  run(0.5);
  EXPECT_NEAR(o.position().x, 10 + 2 * ease::easeOutExpo(0.5), 1e-9);
  run(0.5);
  EXPECT_NEAR(o.position().x, 12, 1e-9);
  EXPECT_NEAR(o.localPosition().x, 2, 1e-9);
  EXPECT_EQ(tweens().count(o), 0);
}

// The parent stands at x = 10, turned by 90 degrees. Its local point (2, 0) is therefore (10, 2)
// in the world, and a child at 180 degrees in the world has a local angle of 180 - 90 = 90. The
// two spellings of the key mean the same.
TEST_F(TweenTest, IsLocalMovesAndRotatesInTheParentsSpace) {
  GameObject& parent = f.make("Panel");
  parent.setPosition({10, 0, 0});
  parent.setEuler({0, 0, 90});
  GameObject& a = f.make("A", &parent);
  GameObject& b = f.make("B", &parent);
  tween::MoveTo(a, {{"x", 2}, {"islocal", true}});
  tween::RotateTo(a, {{"z", 45}, {"isLocal", true}});
  tween::MoveTo(b, {{"x", 10}, {"y", 5}});
  tween::RotateTo(b, {{"z", 180}});
  run(1);
  expectNear(a.localPosition(), {2, 0, 0}, 1e-9);
  expectNear(a.position(), {10, 2, 0}, 1e-9);
  EXPECT_NEAR(a.localEuler().z, 45, 1e-9);
  expectNear(b.position(), {10, 5, 0}, 1e-9);
  EXPECT_NEAR(b.euler().z, 180, 1e-9);
  EXPECT_NEAR(b.localEuler().z, 90, 1e-9);
}

TEST_F(TweenTest, AnAbsentAxisKeepsItsValueEvenWhenSomethingElseMovesIt) {
  GameObject& o = f.make("Slider");
  o.setPosition({0, 1, 2});
  tween::MoveTo(o, {{"x", 3}, {"time", 1}, {"easetype", "linear"}});
  run(0.5);
  // Changes y halfway and keeps the tweened x. The 7 survives to the end because the move leaves
  // alone the axes it was not given.
  o.setPosition({o.position().x, 7, 2});
  run(0.5);
  expectNear(o.position(), {3, 7, 2}, 1e-12);
}

TEST_F(TweenTest, AnUnknownEaseIsLoggedAndRunsLinear) {
  GameObject& o = f.make("Odd");
  tween::MoveTo(o, {{"x", 1}, {"easetype", "easeOutWobble"}});
  auto logs = tweenLogs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("easeOutWobble"), std::string::npos) << logs[0];
  EXPECT_NE(logs[0].find("Odd"), std::string::npos) << logs[0];
  run(0.5);
  // Tells the linear fallback from the default ease, which would already be at 0.96875 by half
  // time.
  EXPECT_NEAR(o.position().x, 0.5, 1e-9);
}

TEST_F(TweenTest, MistakesInARequestAreLoggedAndLeftOut) {
  GameObject& o = f.make("Typo");
  // Holds three mistakes: a misspelt key, text where a number belongs, and a loop type that does
  // not exist. The valid x and ease still apply.
  tween::MoveTo(o, {{"x", 1}, {"tim", 2}, {"y", "up"}, {"looptype", "forever"}, {"easetype", "linear"}});
  auto logs = tweenLogs();
  ASSERT_EQ(logs.size(), 3u);
  // The loop type is reported first although it comes after the other two in the request, so the
  // log does not follow the request's order.
  EXPECT_NE(logs[0].find("\"looptype\""), std::string::npos) << logs[0];
  EXPECT_NE(logs[1].find("\"tim\""), std::string::npos) << logs[1];
  EXPECT_NE(logs[2].find("\"y\""), std::string::npos) << logs[2];
  run(1);  // the default time, run once, y untouched
  expectNear(o.position(), {1, 0, 0}, 1e-12);
  EXPECT_EQ(tweens().count(o), 0);
}

}  // namespace
}  // namespace gloop::testing
