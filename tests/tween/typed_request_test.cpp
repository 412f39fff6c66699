// Typed requests: the completion is a method of the asking script's class, and the
// same-arguments rule compares the typed arguments as it compares tables.
#include <string>
#include <vector>

#include "tests/tween/tween_support.h"

namespace gloop::testing {
namespace {

using Lines = std::vector<std::string>;

TEST_F(TweenTest, ATypedCompletionCallsItsClassOnTheScriptsObjectOnly) {
  GameObject& manager = f.make("Manager");
  auto* finisher = manager.add<Finisher>();
  manager.add<Echo>();  // has "done" too, but is not the class asked for
  GameObject& bottle = f.make("Bottle");
  bottle.add<Finisher>();  // the tweened object is not the target
  tween::MoveTo(bottle, {.x = 1, .time = 0.5, .then = then(*finisher, &Finisher::done)});
  run(0.5);
  EXPECT_EQ(heard(), Lines{"Manager: done"});
  run(1);
  EXPECT_EQ(heard().size(), 1u);

  // Once its script is removed (and none of its class is left), nothing is called.
  heard().clear();
  tween::MoveTo(bottle, {.x = 2, .time = 0.5, .then = then(*finisher, &Finisher::done)});
  manager.remove<Finisher>();
  run(1);
  EXPECT_NEAR(bottle.position().x, 2, 1e-12);
  EXPECT_EQ(heard(), Lines{});
}

TEST_F(TweenTest, TypedRequestsClashAsTablesDo) {
  GameObject& o = f.make("Bottle");
  auto* finisher = o.add<Finisher>();
  struct Case {
    const char* what;
    TweenArgs second;
    int runningAfter;  // 1: the first one kept on, 1 with a new target: replaced
    double endX;
  };
  const Case cases[] = {
      {"the same arguments: the new one is dropped", {.x = 3, .time = 1, .ease = Ease::Linear}, 1, 3},
      {"another target replaces it", {.x = 5, .time = 1, .ease = Ease::Linear}, 1, 5},
      {"another curve replaces it", {.x = 3, .time = 1, .ease = Ease::OutQuad}, 1, 3},
      {"a completion replaces it",
       {.x = 3, .time = 1, .ease = Ease::Linear, .then = then(*finisher, &Finisher::done)},
       1,
       3},
  };
  for (const Case& c : cases) {
    heard().clear();
    o.setPosition({});
    tween::MoveTo(o, {.x = 3, .time = 1, .ease = Ease::Linear});
    run(0.5);
    tween::MoveTo(o, c.second);
    run(1.0 / 60);
    EXPECT_EQ(tweens().count(o), c.runningAfter) << c.what;
    // Kept: ends on its own schedule, half a second after it began. Replaced: a second later.
    run(0.5 - 1.0 / 60);
    bool kept = c.second == TweenArgs{.x = 3, .time = 1, .ease = Ease::Linear};
    EXPECT_EQ(tweens().count(o), kept ? 0 : 1) << c.what;
    run(1);
    EXPECT_NEAR(o.position().x, c.endX, 1e-12) << c.what;
    EXPECT_EQ(heard(), c.second.then.any() ? Lines{"Bottle: done"} : Lines{}) << c.what;
  }
}

}  // namespace
}  // namespace gloop::testing
