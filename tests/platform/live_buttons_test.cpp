// What counts as a button the player can tap now (the page's "interactive").
#include "platform/live_buttons.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

// Takes a press but is no button: a panel that swallows taps.
class Swallower : public Component {
 public:
  std::string_view typeName() const override { return "Swallower"; }
  bool takesPress() const override { return true; }
};

struct Case {
  const char* what;
  std::function<void(EngineFixture&, GameObject& button)> change;
  bool live;
};

TEST(LiveButtons, OnlyADrawnSwitchedOnButtonOnScreenThatATapReachesCounts) {
  const Case cases[] = {
      {"a drawn button in the middle", [](EngineFixture&, GameObject&) {}, true},
      {"switched off", [](EngineFixture&, GameObject& b) { b.get<TapButton>()->setEnabled(false); }, false},
      {"its object inactive", [](EngineFixture&, GameObject& b) { b.setActive(false); }, false},
      {"scaled to nothing before its entrance",
       [](EngineFixture&, GameObject& b) {
         b.setLocalScale({0, 0, 1});
       },
       false},
      {"its sprite hidden", [](EngineFixture&, GameObject& b) { b.get<Sprite>()->hide(); }, false},
      {"its sprite hidden, a child drawn",
       [](EngineFixture& f, GameObject& b) {
         b.get<Sprite>()->hide();
         f.make("Label", &b).add<Sprite>();
       },
       true},
      {"beyond the screen's edge",
       [](EngineFixture&, GameObject& b) {
         b.setPosition({6, 0, 0});
       },
       false},
      {"by its collider, no size of its own",
       [](EngineFixture&, GameObject& b) {
         b.get<TapButton>()->size.reset();
         b.add<BoxCollider>();
       },
       true},
      {"no hit area at all", [](EngineFixture&, GameObject& b) { b.get<TapButton>()->size.reset(); }, false},
      {"under a panel that swallows taps",
       [](EngineFixture& f, GameObject&) {
         GameObject& panel = f.make("Panel");
         panel.add<Sprite>()->order = 10;
         panel.add<BoxCollider>()->size = {4, 4};
         panel.add<Swallower>();
       },
       false},
      {"under a panel's own button, which counts",
       [](EngineFixture& f, GameObject&) {
         GameObject& ok = f.make("Ok");
         ok.add<Sprite>()->order = 10;
         ok.add<TapButton>()->size = Vec2{4, 4};
       },
       true},
  };
  for (const Case& c : cases) {
    EngineFixture f;
    GameObject& b = f.make("Play");
    b.add<Sprite>()->order = 1;
    b.add<TapButton>()->size = Vec2{1, 1};
    c.change(f, b);
    f.frames(1);
    EXPECT_EQ(showsLiveButton(*f.engine, 16.0 / 3, 3), c.live) << c.what;
  }
}

}  // namespace
}  // namespace gloop::testing
