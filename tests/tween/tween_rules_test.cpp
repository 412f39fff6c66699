// Which tweens run: replacement, pause / resume / stop, completion callbacks, lifetime.
#include <string>
#include <vector>

#include "tests/tween/tween_support.h"

namespace gloop::testing {
namespace {

using Lines = std::vector<std::string>;

TEST_F(TweenTest, AnIdenticalRequestIsDroppedInAnyOrderAndSpelling) {
  GameObject& o = f.make("Bottle");
  tween::MoveTo(o, {{"x", 3}, {"time", 1}, {"easetype", "linear"}});
  run(0.5);
  tween::MoveTo(o, {{"easeType", "linear"}, {"time", 1.0}, {"x", 3}});
  run(1.0 / 60);  // settled when the new one starts
  EXPECT_EQ(tweens().count(o), 1);
  run(0.5 - 1.0 / 60);  // still the first one: it ends on its own schedule
  EXPECT_NEAR(o.position().x, 3, 1e-12);
  EXPECT_EQ(tweens().count(o), 0);
}

TEST_F(TweenTest, ARequestThatDiffersReplacesTheRunningOne) {
  GameObject& o = f.make("Bottle");
  tween::MoveTo(o, {{"x", 3}, {"time", 1}, {"easetype", "linear"}, {"oncomplete", "done"}});
  o.add<Finisher>();
  run(0.5);
  tween::MoveTo(o, {{"x", 5}, {"time", 1}, {"easetype", "linear"}});
  run(0.5);
  EXPECT_EQ(tweens().count(o), 1);
  // The first one moved in the frame the second started; the second goes on from there.
  double from = 1.5 + 3.0 / 60;
  EXPECT_NEAR(o.position().x, from + (5 - from) * 0.5, 1e-9);
  run(0.5);
  EXPECT_NEAR(o.position().x, 5, 1e-12);
  EXPECT_EQ(heard(), Lines{});  // the dropped one never completes
}

TEST_F(TweenTest, ReplacementIsPerOperationAndPerObject) {
  GameObject& a = f.make("A");
  GameObject& b = f.make("B");
  const TweenRequest move{{"x", 3}, {"time", 1}};
  tween::MoveTo(a, move);
  tween::MoveTo(b, move);
  tween::ScaleTo(a, {{"x", 2}});
  tween::PunchPosition(a, {{"y", 1}});
  tween::RotateTo(a, {{"z", 90}});
  tween::RotateBy(a, {{"z", 90}});
  EXPECT_EQ(tweens().count(a), 5);
  EXPECT_EQ(tweens().count(b), 1);
  // Tweens waiting in their delay do not clash: they settle as each one starts,
  // in the order they were asked for (the identical one is dropped, the last one wins).
  GameObject& c = f.make("C");
  tween::MoveTo(c, {{"x", 1}, {"delay", 1}});
  tween::MoveTo(c, {{"x", 1}, {"delay", 1}});
  tween::MoveTo(c, {{"x", 2}, {"delay", 1}});
  EXPECT_EQ(tweens().count(c), 3);
  EXPECT_EQ(tweens().total(), 9);
  run(1 + 1.0 / 60);
  EXPECT_EQ(tweens().count(c), 1);
  run(2);
  EXPECT_NEAR(c.position().x, 2, 1e-12);
}

TEST_F(TweenTest, ASecondTweenOfOneKindWaitingInItsDelayRunsAfterTheFirst) {
  // A bottle tilts to pour, then tilts back once the pouring is done.
  GameObject& bottle = f.make("GlueBottel");
  tween::RotateTo(bottle, {{"z", 90}, {"time", 0.5}, {"easetype", "linear"}});
  tween::RotateTo(bottle, {{"z", 0}, {"time", 0.5}, {"delay", 2}, {"easetype", "linear"}});
  run(1);
  EXPECT_NEAR(bottle.euler().z, 90, 1e-9);
  run(1.75);
  EXPECT_NEAR(bottle.euler().z, 0, 1e-9);
  EXPECT_EQ(tweens().count(bottle), 0);
}

TEST_F(TweenTest, PauseResumeAndStopActOnAllTweensOfOneObject) {
  GameObject& a = f.make("A");
  GameObject& b = f.make("B");
  a.add<Finisher>();
  tween::MoveTo(a, {{"x", 1}, {"time", 1}, {"easetype", "linear"}, {"oncomplete", "done"}});
  tween::ScaleTo(a, {{"x", 2}, {"time", 1}, {"easetype", "linear"}});
  tween::MoveTo(b, {{"x", 1}, {"time", 1}, {"easetype", "linear"}});
  run(0.5);
  tween::Pause(a);
  EXPECT_TRUE(tweens().paused(a));
  EXPECT_FALSE(tweens().paused(b));
  run(0.5);
  EXPECT_NEAR(a.position().x, 0.5, 1e-12);
  EXPECT_NEAR(a.localScale().x, 1.5, 1e-12);
  EXPECT_EQ(tweens().count(a), 2);
  EXPECT_NEAR(b.position().x, 1, 1e-12);
  EXPECT_EQ(tweens().count(b), 0);
  EXPECT_FALSE(tweens().paused(b));  // nothing left to be paused

  tween::Resume(a);
  EXPECT_FALSE(tweens().paused(a));
  run(0.25);
  EXPECT_NEAR(a.position().x, 0.75, 1e-12);
  tween::Stop(a);
  EXPECT_EQ(tweens().count(a), 0);
  EXPECT_EQ(tweens().total(), 0);
  run(1);
  EXPECT_NEAR(a.position().x, 0.75, 1e-12);
  EXPECT_EQ(heard(), Lines{});  // a stopped tween does not complete
}

TEST_F(TweenTest, APausedDelayDoesNotCountDown) {
  GameObject& o = f.make("Late");
  tween::MoveTo(o, {{"x", 1}, {"time", 0.5}, {"delay", 0.5}, {"easetype", "linear"}});
  run(0.25);
  tween::Pause(o);
  run(1);
  tween::Resume(o);
  run(0.25);
  EXPECT_NEAR(o.position().x, 0, 1e-9);
  run(0.25);
  EXPECT_NEAR(o.position().x, 0.5, 1e-9);
}

TEST_F(TweenTest, CompletionReachesEveryScriptWithTheMethodOnTheTarget) {
  GameObject& manager = f.make("Manager");
  manager.add<Finisher>();
  manager.add<Bystander>();
  manager.add<Echo>();
  GameObject& o = f.make("Bottle");
  o.add<Finisher>();
  tween::MoveTo(o, {{"x", 1}, {"time", 0.5}, {"oncomplete", "done"}, {"oncompletetarget", &manager}});
  run(0.5);
  EXPECT_EQ(heard(), (Lines{"Manager: done", "Manager: done (2)"}));
  run(1);
  EXPECT_EQ(heard().size(), 2u);  // once only
}

struct CallbackCase {
  const char* what;
  TweenRequest extra;
  Lines expected;
};

TEST_F(TweenTest, CompletionCallbackCases) {
  const CallbackCase cases[] = {
      {"the tweened object by default", {{"oncomplete", "done"}}, {"Bottle: done"}},
      {"an empty name calls nothing", {{"oncomplete", ""}}, {}},
      {"no name calls nothing", {}, {}},
      {"a name no script has calls nothing", {{"oncomplete", "nosuch"}}, {}},
      {"a loop never completes", {{"oncomplete", "done"}, {"looptype", "loop"}}, {}},
      {"a ping-pong never completes", {{"oncomplete", "done"}, {"looptype", "pingpong"}}, {}},
      {"a missing target calls nothing",
       {{"oncomplete", "done"}, {"oncompletetarget", static_cast<GameObject*>(nullptr)}},
       {}},
  };
  for (const CallbackCase& c : cases) {
    heard().clear();
    GameObject& o = f.make("Bottle");
    o.add<Finisher>();
    TweenRequest request{{"x", 1}, {"time", 0.5}};
    request.insert(request.end(), c.extra.begin(), c.extra.end());
    tween::MoveTo(o, request);
    run(2);
    EXPECT_EQ(heard(), c.expected) << c.what;
    tween::Stop(o);
    o.destroy();
    f.frames(1);
  }
}

TEST_F(TweenTest, CallbacksMayChainAndStopTweensOfTheirObject) {
  GameObject& o = f.make("Chain");
  o.add<Finisher>();
  tween::MoveTo(o, {{"x", 1}, {"time", 0.5}, {"easetype", "linear"}, {"oncomplete", "again"}});
  tween::RotateTo(o, {{"z", 90}, {"time", 0.5}, {"easetype", "linear"}, {"oncomplete", "halt"}});
  tween::ScaleTo(o, {{"x", 2}, {"time", 1}, {"easetype", "linear"}});
  run(0.5);
  // Both completions of that frame ran; the halt stopped the scale and the chained move.
  EXPECT_EQ(heard(), (Lines{"Chain: again", "Chain: halt"}));
  EXPECT_EQ(tweens().count(o), 0);
  EXPECT_NEAR(o.localScale().x, 1.5, 1e-12);
  EXPECT_NEAR(o.euler().z, 90, 1e-12);

  heard().clear();
  tween::MoveTo(o, {{"x", 2}, {"time", 0.5}, {"easetype", "linear"}, {"oncomplete", "again"}});
  run(0.5);
  EXPECT_EQ(heard(), Lines{"Chain: again"});
  EXPECT_NEAR(o.position().x, 2, 1e-12);
  EXPECT_EQ(tweens().count(o), 1);
  run(0.25);  // the chained move started at the end of that frame
  EXPECT_NEAR(o.position().x, 6, 1e-9);
  run(0.25);
  EXPECT_NEAR(o.position().x, 10, 1e-12);
}

// Starts a move and a delayed call of the same length from its first frame step.
class Timed : public ScriptOf<Timed> {
 public:
  static constexpr std::string_view kType = "TweenTimed";
  static void describe(Describe<Timed>& d) {
    d.method("tweenDone", &Timed::tweenDone).method("timerDone", &Timed::timerDone);
  }
  void update() override {
    if (asked) return;
    asked = engine().frameCount();
    tween::MoveTo(gameObject(), {{"x", 1}, {"time", 1}, {"delay", 0.5}, {"oncomplete", "tweenDone"}});
    invoke(&Timed::timerDone, 1.5);
  }
  void tweenDone() { tweenFrame = engine().frameCount(); }
  void timerDone() { timerFrame = engine().frameCount(); }
  uint64_t asked = 0, tweenFrame = 0, timerFrame = 0;
};

TEST_F(TweenTest, ATweenAskedForInAFrameEndsWithADelayedCallOfTheSameLength) {
  f.frames(3);
  GameObject& o = f.make("Timer");
  Timed* t = o.add<Timed>();
  run(2);
  ASSERT_EQ(t->asked, 4u);
  EXPECT_EQ(t->timerFrame, 4u + 90);
  EXPECT_EQ(t->tweenFrame, t->timerFrame);
}

// Starts a move when it starts, and can be removed.
class Starter : public ScriptOf<Starter> {
 public:
  static constexpr std::string_view kType = "TweenStarter";
  void start() override { tween::MoveTo(gameObject(), {{"x", 2}, {"time", 1}, {"oncomplete", "done"}}); }
};

TEST_F(TweenTest, RemovingTheScriptThatStartedATweenDoesNotStopIt) {
  GameObject& o = f.make("Arrow");
  o.add<Finisher>();
  auto* s = o.add<Starter>();
  f.frames(1);
  o.remove(s);
  run(1);
  EXPECT_NEAR(o.position().x, 2, 1e-12);
  EXPECT_EQ(heard(), Lines{"Arrow: done"});
}

TEST_F(TweenTest, ADestroyedObjectIsNeverTouchedAgain) {
  GameObject& manager = f.make("Manager");
  manager.add<Finisher>();
  GameObject& o = f.make("Doomed");
  tween::MoveTo(o, {{"x", 1}, {"time", 0.5}, {"oncomplete", "done"}, {"oncompletetarget", &manager}});
  run(0.25);
  o.destroy();
  EXPECT_EQ(tweens().count(o), 1);  // until its frame ends
  f.frames(1);
  EXPECT_EQ(tweens().total(), 0);
  run(1);
  EXPECT_EQ(heard(), Lines{});
}

TEST_F(TweenTest, ADestroyedCompletionTargetGetsNothing) {
  GameObject& manager = f.make("Manager");
  manager.add<Finisher>();
  GameObject& o = f.make("Bottle");
  tween::MoveTo(o, {{"x", 1}, {"time", 0.5}, {"oncomplete", "done"}, {"oncompletetarget", &manager}});
  tween::ScaleTo(o, {{"x", 2}, {"time", 0.5}, {"oncomplete", "done"}, {"oncompletetarget", &manager}});
  run(0.25);
  manager.destroy();  // freed at the end of the next frame
  run(0.5);
  EXPECT_NEAR(o.position().x, 1, 1e-12);
  EXPECT_EQ(heard(), Lines{});
}

TEST_F(TweenTest, ForgetAndClearDropTweensWithoutCompleting) {
  GameObject& a = f.make("A");
  GameObject& b = f.make("B");
  a.add<Finisher>();
  b.add<Finisher>();
  tween::MoveTo(a, {{"x", 1}, {"oncomplete", "done"}});
  tween::ScaleTo(a, {{"x", 2}, {"oncomplete", "done"}});
  tween::MoveTo(b, {{"x", 1}, {"oncomplete", "done"}});
  tweens().forget(a);
  EXPECT_EQ(tweens().count(a), 0);
  EXPECT_EQ(tweens().count(b), 1);
  tweens().forget(a);  // nothing left: no effect
  tweens().clear();
  EXPECT_EQ(tweens().total(), 0);
  run(2);
  EXPECT_EQ(heard(), Lines{});
  EXPECT_EQ(a.position().x, 0);
}

}  // namespace
}  // namespace gloop::testing
