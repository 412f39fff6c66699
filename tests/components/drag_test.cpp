/*
 * Puts drag scripts on an item in a small scene and drives them with simulated presses, moves and
 * releases. DragRig boots an engine on that scene, attaches a script by its type name and keeps
 * pointers to item and script; the tests then read positions, sprites, tweens and the recorder. A
 * parameter table says which side effects a script shows for a given item name, and the separate
 * tests cover the grip, the home position, removal while held and event order.
 */
#include "components/drag.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

// Everything the variants look for, plus one item named per case.
std::string dragScene(const std::string& item) {
  // Arrow and "3" start transparent while Arrow1 and the item start shown, so a change in either
  // direction can be seen. The item lies at z 5 to make its drop to plane 0 visible. Its name is
  // pasted into the JSON unescaped, so it must not hold quotes or backslashes.
  return R"({"objects": [
    {"name": "touch", "audio": {"clip": "touch"}},
    {"name": "click", "audio": {"clip": "click"}},
    {"name": "Arrow", "pos": [3, 0], "sprite": {"image": "a", "color": [1, 1, 1, 0]}},
    {"name": "Arrow1", "pos": [-3, 0], "sprite": {"image": "a"}},
    {"name": "3", "sprite": {"image": "a", "color": [1, 1, 1, 0]}},
    {"name": "Other", "pos": [-4, 2], "sprite": {"image": "a", "order": 11}},
    {"name": ")" +
         item + R"(", "pos": [1, 1, 5], "sprite": {"image": "a", "order": 11}, "collider": {"size": [1, 1]}}
  ]})";
}

struct DragRig {
  explicit DragRig(const std::string& variant, const std::string& item) {
    f.addScene("drag", dragScene(item));
    f.boot();
    f.frames(1);
    GameObject& o = f.object(item);
    o.attach(f.scripts.find(variant)->make());
    drag = dynamic_cast<DragMechanics*>(o.getByType(variant));
    self = &o;
  }
  Color colour(const std::string& name) { return f.object(name).get<Sprite>()->color; }
  EngineFixture f;
  // Both pointers borrow from objects living in f and own nothing; drag must not be used once a
  // test has removed the script.
  GameObject* self = nullptr;
  DragMechanics* drag = nullptr;
};

// The table fills these flags by position, so a bool added in the middle would still compile but
// shift the meaning of those after it.
struct VariantCase {
  std::string variant, item;
  bool sounds;        // touch at press, click at release
  bool arrow;         // Arrow shown while held, hidden after
  bool goesHome;      // back at its start place when let go elsewhere
  bool colorpicker;   // pulse paused and order 50 while held
  bool arrow1Hidden;  // freezer's second arrow hidden while held
  bool altLook;       // "3" shown and item3 hidden while held
};

class DragVariants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(DragVariants, PressAndReleaseFollowTheVariant) {
  const VariantCase& c = GetParam();
  DragRig r(c.variant, c.item);
  ASSERT_NE(r.drag, nullptr);
  // Something for the colour dropper's pulse to pause.
  tween::ScaleTo(*r.self, {{"x", 1.1}, {"time", 0.5}, {"looptype", "pingPong"}});
  // Drops what was recorded before the press, so a sound found below comes from the drag.
  r.f.recorder.clear();

  // Grips the item (0.3, 0.2) from its centre at (1, 1), which is why the move to (-2.7, -1.8)
  // puts it at (-3, -2).
  r.f.press({1.3, 1.2});
  EXPECT_EQ(r.f.recorder.has("sound touch on"), c.sounds);
  EXPECT_EQ(r.colour("Arrow"), c.arrow ? Color::shown() : Color::hidden());
  EXPECT_EQ(r.self->get<Sprite>()->order, c.colorpicker ? 50 : 11);
  EXPECT_EQ(r.f.engine->tweens().paused(*r.self), c.colorpicker);
  EXPECT_EQ(r.colour("Arrow1"), c.arrow1Hidden ? Color::hidden() : Color::shown());
  if (c.altLook) {
    EXPECT_EQ(r.colour("3"), Color::shown());
    EXPECT_EQ(r.colour("item3"), Color::hidden());
  }

  r.f.moveTo({-2.7, -1.8});  // far from home
  expectNear(r.self->position(), {-3, -2, 0});
  r.f.release({-2.7, -1.8});
  EXPECT_EQ(r.f.recorder.has("sound click on"), c.sounds);
  // Going home restores the scene's z of 5 as well; an item that stays keeps the drag's z of 0.
  expectNear(r.self->position(), c.goesHome ? Vec3{1, 1, 5} : Vec3{-3, -2, 0});
  EXPECT_EQ(r.colour("Arrow"), Color::hidden());
  EXPECT_EQ(r.self->get<Sprite>()->order, 11);
  EXPECT_FALSE(r.f.engine->tweens().paused(*r.self));
  EXPECT_EQ(r.colour("Arrow1"), Color::shown());
  if (c.altLook) {
    EXPECT_EQ(r.colour("3"), Color::hidden());
    EXPECT_EQ(r.colour("item3"), Color::shown());
  }
}

// Four scripts appear with two items because their side effects hang on the item's name:
// floor_drag hides Arrow1 for Bowl but not for Colorpicker. Script and item together form the test
// name, so a pair may appear only once.
INSTANTIATE_TEST_SUITE_P(
    Table, DragVariants,
    ::testing::Values(VariantCase{"clear_drag", "Colorpicker", true, true, true, true, false, false},
                      VariantCase{"clear_drag", "Bowl", true, true, true, false, false, false},
                      VariantCase{"floor_drag", "Colorpicker", true, true, true, true, false, false},
                      VariantCase{"floor_drag", "Bowl", true, true, true, false, true, false},
                      VariantCase{"final_drag", "item3", true, true, true, false, false, true},
                      VariantCase{"final_drag", "Colorpicker", true, true, true, false, false, false},
                      VariantCase{"moulding_drag", "Bowl", true, true, true, false, false, false},
                      VariantCase{"moulding_drag", "Scaler", true, false, true, false, false, false},
                      VariantCase{"DragMixIngredients", "Colorpicker", false, false, false, false, false,
                                  false},
                      VariantCase{"Drag", "Bowl", false, false, false, false, false, false}),
    [](const auto& test) { return test.param.variant + "_" + test.param.item; });

TEST(DragMechanics, KeepsTheGripAndLiesInPlaneZero) {
  DragRig r("clear_drag", "Beaker");
  r.f.press({1.3, 0.8});  // off-centre: grip (0.3, -0.2) from the item's centre
  // Item minus pointer: 1 - 1.3, 1 - 0.8 and 5 - 0. Moves add the x and y parts to the pointer but
  // leave z at 0.
  expectNear(r.drag->offset, {-0.3, 0.2, 5});
  for (Vec2 p : {Vec2{0, 0}, Vec2{2.5, -1.5}}) {
    r.f.moveTo(p);
    expectNear(r.self->position(), {p.x - 0.3, p.y + 0.2, 0});
  }
}

TEST(DragMechanics, PosIsTakenOnceAtStart) {
  DragRig r("floor_drag", "Spoon");
  expectNear(r.drag->Pos, {1, 1, 5});
  r.f.press({1, 1});
  r.f.moveTo({0, 0});
  r.f.release({0, 0});
  // The second drag starts at (2, 2), yet its release must lead to the Pos taken at the start, not
  // to where this press picked the item up.
  r.self->setLocalPosition({2, 2, 0});  // moved by a script after the release
  r.f.press({2, 2});
  r.f.release({2, 2});
  expectNear(r.self->position(), {1, 1, 5});
}

TEST(DragMechanics, RemovedWhileHeldStaysWhereItIs) {
  DragRig r("clear_drag", "GlueBottel");
  r.f.press({1, 1});
  r.f.moveTo({-1, -1});
  // With the script gone the release has no handler to run: the item does not go home, Arrow stays
  // shown and no click sounds.
  r.self->remove<clear_drag>();
  r.f.moveTo({-2, -2});
  r.f.release({-2, -2});
  expectNear(r.self->position(), {-1, -1, 0});
  EXPECT_EQ(r.colour("Arrow"), Color::shown());
  EXPECT_FALSE(r.f.recorder.has("sound click on"));
}

TEST(DragMechanics, NotifiesSubscribersInOrderAndForgetsUnsubscribed) {
  DragRig r("Drag", "Thing");
  std::vector<std::string> heard;
  r.drag->ActionDownEvent.subscribe([&] { heard.push_back("down"); });
  auto first = r.drag->ActionMoveEvent.subscribe([&] { heard.push_back("move1"); });
  r.drag->ActionMoveEvent.subscribe([&] { heard.push_back("move2"); });
  r.drag->ActionUpEvent.subscribe([&] { heard.push_back("up"); });
  r.f.press({1, 1});
  r.f.moveTo({0, 0});
  // The token from subscribe removes just that handler, so the second move is heard by move2
  // alone. The exact list also shows that press and release send no move event of their own.
  r.drag->ActionMoveEvent.unsubscribe(first);
  r.f.moveTo({0.5, 0});
  r.f.release({0.5, 0});
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "move1", "move2", "move2", "up"}));
}

}  // namespace
}  // namespace gloop::testing
