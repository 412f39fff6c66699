/*
 * Presses, moves and releases the pointer on one item to check how each drag component looks,
 * sounds and comes to rest. DragRig boots a small scene, attaches a variant by its type name and
 * applies one optional setting; the table of VariantCase rows then says what a press and a release
 * must show. The remaining tests build their own rig or scene for what the table leaves out: the
 * grip, the start place, removal while held and the event subscribers.
 */
#include "components/drag.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

// Everything the variants look for, and the item: its name is the same in every
// case, as what differs between items is set on the drag, never read off a name.
std::string dragScene() {
  // Arrow and 3 start at alpha 0 and Arrow1 starts shown, so a change in either direction can be
  // seen. Item is centred on (1, 1) with a 1 by 1 collider, so presses between 0.5 and 1.5 on both
  // axes land on it.
  return R"({"objects": [
    {"name": "touch", "audio": {"clip": "touch"}},
    {"name": "click", "audio": {"clip": "click"}},
    {"name": "Arrow", "pos": [3, 0], "sprite": {"image": "a", "color": [1, 1, 1, 0]}},
    {"name": "Arrow1", "pos": [-3, 0], "sprite": {"image": "a"}},
    {"name": "3", "sprite": {"image": "a", "color": [1, 1, 1, 0]}},
    {"name": "Other", "pos": [-4, 2], "sprite": {"image": "a", "order": 11}},
    {"name": "Item", "pos": [1, 1, 5], "sprite": {"image": "a", "order": 11}, "collider": {"size": [1, 1]}}
  ]})";
}

// What the adder sets on the drag.
enum class Setting { None, Lift, Hint, HeldLook, ShowsArrow };

struct DragRig {
  DragRig(const std::string& variant, Setting setting) {
    f.addScene("drag", dragScene());
    f.boot();
    f.frames(1);
    GameObject& o = f.object("Item");
    // The scene has already run a frame when the variant is attached, and its setting is written
    // before any press.
    o.attach(f.scripts.find(variant)->make());
    // The cast gives null when the type is not a DragMechanics. With Setting::None nothing here
    // dereferences it, so a test can still assert on it.
    drag = dynamic_cast<DragMechanics*>(o.getByType(variant));
    self = &o;
    // Rest equals the order Item has in the scene, 11, so the order reads the same before a press
    // and after a release.
    if (setting == Setting::Lift) drag->lift = DragMechanics::Lift{.held = 50, .rest = 11};
    if (setting == Setting::Hint) drag->hint = f.object("Arrow1").get<Sprite>();
    if (setting == Setting::HeldLook) drag->heldLook = &f.object("3");
    // The reference cast throws for any other type, so this setting belongs only in moulding_drag
    // rows.
    if (setting == Setting::ShowsArrow) dynamic_cast<moulding_drag&>(*drag).showsArrow = true;
  }
  Color colour(const std::string& name) { return f.object(name).get<Sprite>()->color; }
  EngineFixture f;
  GameObject* self = nullptr;
  DragMechanics* drag = nullptr;
};

struct VariantCase {
  std::string variant;
  Setting setting;
  bool sounds;    // touch at press, click at release
  bool arrow;     // Arrow shown while held, hidden after
  bool goesHome;  // back at its start place when let go elsewhere
};

std::string caseName(const VariantCase& c) {
  // Indexed by the value of Setting, so the order here must follow the enum. A row of clear_drag
  // with Lift is named clear_drag_Lift; two rows with the same variant and setting would clash, as
  // gtest needs unique names.
  static const char* const kSettings[] = {"Plain", "Lift", "Hint", "HeldLook", "ShowsArrow"};
  return c.variant + "_" + kSettings[static_cast<int>(c.setting)];
}

class DragVariants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(DragVariants, PressAndReleaseFollowTheVariant) {
  const VariantCase& c = GetParam();
  DragRig r(c.variant, c.setting);
  ASSERT_NE(r.drag, nullptr);
  // Something for the colour dropper's pulse to pause.
  tween::ScaleTo(*r.self, {{"x", 1.1}, {"time", 0.5}, {"looptype", "pingPong"}});
  // Dropped so that the sound checks below see only what the press and release record.
  r.f.recorder.clear();

  r.f.press({1.3, 1.2});
  EXPECT_EQ(r.f.recorder.has("sound touch on"), c.sounds);
  EXPECT_EQ(r.colour("Arrow"), c.arrow ? Color::shown() : Color::hidden());
  EXPECT_EQ(r.self->get<Sprite>()->order, c.setting == Setting::Lift ? 50 : 11);
  // Only the lift pauses the item's tween; the release must set it running again.
  EXPECT_EQ(r.f.engine->tweens().paused(*r.self), c.setting == Setting::Lift);
  EXPECT_EQ(r.colour("Arrow1"), c.setting == Setting::Hint ? Color::hidden() : Color::shown());
  bool look = c.setting == Setting::HeldLook;
  EXPECT_EQ(r.colour("3"), look ? Color::shown() : Color::hidden());
  EXPECT_EQ(r.colour("Item"), look ? Color::hidden() : Color::shown());

  // The press gripped the item 0.3 right of and 0.2 above its centre, so the centre lands at -2.7
  // - 0.3 = -3 and -1.8 - 0.2 = -2.
  r.f.moveTo({-2.7, -1.8});  // far from home
  expectNear(r.self->position(), {-3, -2, 0});
  r.f.release({-2.7, -1.8});
  EXPECT_EQ(r.f.recorder.has("sound click on"), c.sounds);
  // Going home restores the depth of 5 as well; a variant that stays keeps the plane 0 it was
  // dragged in.
  expectNear(r.self->position(), c.goesHome ? Vec3{1, 1, 5} : Vec3{-3, -2, 0});
  EXPECT_EQ(r.colour("Arrow"), Color::hidden());
  EXPECT_EQ(r.self->get<Sprite>()->order, 11);
  EXPECT_FALSE(r.f.engine->tweens().paused(*r.self));
  EXPECT_EQ(r.colour("Arrow1"), Color::shown());
  EXPECT_EQ(r.colour("3"), Color::hidden());
  EXPECT_EQ(r.colour("Item"), Color::shown());
}

// The three flags are sounds, arrow and goesHome, in that order. For moulding_drag the arrow
// depends on the setting, hence its two rows.
INSTANTIATE_TEST_SUITE_P(
    Table, DragVariants,
    ::testing::Values(VariantCase{"clear_drag", Setting::Lift, true, true, true},
                      VariantCase{"clear_drag", Setting::None, true, true, true},
                      VariantCase{"floor_drag", Setting::Lift, true, true, true},
                      VariantCase{"floor_drag", Setting::Hint, true, true, true},
                      VariantCase{"final_drag", Setting::HeldLook, true, true, true},
                      VariantCase{"final_drag", Setting::None, true, true, true},
                      VariantCase{"moulding_drag", Setting::ShowsArrow, true, true, true},
                      VariantCase{"moulding_drag", Setting::None, true, false, true},
                      VariantCase{"DragMixIngredients", Setting::None, false, false, false},
                      VariantCase{"Drag", Setting::None, false, false, false}),
    [](const auto& p) { return caseName(p.param); });

// The held look comes from the scene file, as an object field of the drag.
TEST(DragVariants, AHeldLookIsReadFromTheSceneFile) {
  EngineFixture f;
  f.addScene("deco", R"({"objects": [
    {"name": "touch", "audio": {"clip": "touch"}}, {"name": "click", "audio": {"clip": "click"}},
    {"name": "Arrow", "sprite": {"image": "a"}},
    {"name": "Star", "sprite": {"image": "a"}, "collider": {"size": [1, 1]},
     "scripts": [{"type": "final_drag", "heldLook": "Sparkle"}],
     "children": [{"name": "Sparkle", "sprite": {"image": "a", "color": [1, 1, 1, 0]}}]}]})");
  f.boot();
  f.frames(1);
  // Star has no position in the file and is pressed at the origin.
  f.press({0, 0});
  EXPECT_EQ(f.object("Sparkle").get<Sprite>()->color, Color::shown());
  EXPECT_EQ(f.object("Star").get<Sprite>()->color, Color::hidden());
}

TEST(DragMechanics, KeepsTheGripAndLiesInPlaneZero) {
  DragRig r("clear_drag", Setting::None);
  r.f.press({1.3, 0.8});  // off-centre: grip (0.3, -0.2) from the item's centre
  // The offset is item minus pointer: 1 - 1.3 = -0.3 and 1 - 0.8 = 0.2. It holds the item's depth
  // of 5, yet the dragged position below has z 0.
  expectNear(r.drag->offset, {-0.3, 0.2, 5});
  for (Vec2 p : {Vec2{0, 0}, Vec2{2.5, -1.5}}) {
    r.f.moveTo(p);
    expectNear(r.self->position(), {p.x - 0.3, p.y + 0.2, 0});
  }
}

TEST(DragMechanics, PosIsTakenOnceAtStart) {
  DragRig r("floor_drag", Setting::None);
  // Already set before the first press.
  expectNear(r.drag->Pos, {1, 1, 5});
  r.f.press({1, 1});
  r.f.moveTo({0, 0});
  r.f.release({0, 0});
  // Were the start place taken again at each press, the last release would leave the item at (2,
  // 2) instead of (1, 1, 5).
  r.self->setLocalPosition({2, 2, 0});  // moved by a script after the release
  r.f.press({2, 2});
  r.f.release({2, 2});
  expectNear(r.self->position(), {1, 1, 5});
}

TEST(DragMechanics, RemovedWhileHeldStaysWhereItIs) {
  DragRig r("clear_drag", Setting::None);
  r.f.press({1, 1});
  r.f.moveTo({-1, -1});
  // The release steps go with the component: no return home, no click, and the arrow stays as the
  // press left it. From here on the test reads the object and the scene, not r.drag.
  r.self->remove<clear_drag>();
  r.f.moveTo({-2, -2});
  r.f.release({-2, -2});
  expectNear(r.self->position(), {-1, -1, 0});
  EXPECT_EQ(r.colour("Arrow"), Color::shown());
  EXPECT_FALSE(r.f.recorder.has("sound click on"));
}

TEST(DragMechanics, NotifiesSubscribersInOrderAndForgetsUnsubscribed) {
  DragRig r("Drag", Setting::None);
  std::vector<std::string> heard;
  r.drag->ActionDownEvent.subscribe([&] { heard.push_back("down"); });
  auto first = r.drag->ActionMoveEvent.subscribe([&] { heard.push_back("move1"); });
  r.drag->ActionMoveEvent.subscribe([&] { heard.push_back("move2"); });
  r.drag->ActionUpEvent.subscribe([&] { heard.push_back("up"); });
  r.f.press({1, 1});
  r.f.moveTo({0, 0});
  // The first move reached both subscribers, the second reaches only move2, which gives the two
  // move2 entries in a row.
  r.drag->ActionMoveEvent.unsubscribe(first);
  r.f.moveTo({0.5, 0});
  r.f.release({0.5, 0});
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "move1", "move2", "move2", "up"}));
}

}  // namespace
}  // namespace gloop::testing
