// What the scenarios cannot set up: state left by an earlier visit, a stream
// of a bowl not in play, and a scene missing an object that a step names.
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "components/game_manager.h"
#include "platform/assets.h"
#include "platform/parts.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

std::string sceneText(const std::string& name) {
  std::ifstream in(std::string(GLOOP_SOURCE_DIR) + "/assets/scenes/" + name + ".json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class FinishingScene : public ::testing::Test {
 protected:
  void boot(const std::string& name) {
    f.addScene(name, sceneText(name));
    f.boot(name);
    f.frames(1);
  }
  EngineFixture f;
};

TEST_F(FinishingScene, FreezerStartsWithTheBowlOutsideWhateverAnEarlierVisitLeft) {
  f.addScene("mainmenu", R"({"objects": []})");
  GameManager::of(*f.engine).freezerbtn = true;
  boot("coconutfreezing");
  EXPECT_FALSE(GameManager::of(*f.engine).freezerbtn);

  // So the first tap opens the door and offers the bowl, rather than starting the clock.
  f.object("Ldoor").get<TapButton>()->fire();
  f.seconds(1);
  EXPECT_NEAR(f.object("Ldoor").localPosition().x, -0.41, 1e-9);
  EXPECT_NE(f.object("Bowl").getByType("floor_drag"), nullptr);
  EXPECT_EQ(f.engine->tweens().count(f.object("needle1")), 0);
}

TEST_F(FinishingScene, OnlyTheStreamOfTheBowlInPlayPours) {
  f.addScene("mainmenu", R"({"objects": []})");
  boot("mixing");
  f.seconds(1.6);
  ASSERT_EQ(GameManager::of(*f.engine).bowlcount, 1);

  // Bowl 2's stream reaches the big bowl while bowl 1 is in play: ignored.
  GameObject& stream2 = f.object("22");
  stream2.get<BoxCollider>()->setEnabled(true);
  stream2.setPosition(f.object("Box").position());
  f.seconds(2);
  EXPECT_EQ(f.object("Bowl2").get<Sprite>()->order, 12);
  EXPECT_EQ(f.engine->tweens().count(f.object("Bowl2")), 0);
  EXPECT_EQ(f.engine->tweens().count(f.object("b2")), 0);
  EXPECT_TRUE(stream2.get<BoxCollider>()->enabled());
  EXPECT_EQ(GameManager::of(*f.engine).bowlcount, 1);
}

TEST_F(FinishingScene, AnEntryIntoABowlTriggerNotNamedBoxTouchesNothing) {
  f.addScene("mainmenu", R"({"objects": []})");
  boot("mixing");
  f.seconds(1.6);
  f.object("Arrow").get<Sprite>()->show();
  f.object("Box").setName("OtherBox");
  GameObject& stream1 = f.object("11");
  stream1.setPosition(f.object("OtherBox").position());
  f.frames(2);
  EXPECT_EQ(f.object("Arrow").get<Sprite>()->color, Color::shown());
  EXPECT_NE(f.object("Bowl1").getByType("final_drag"), nullptr);
  EXPECT_TRUE(stream1.get<BoxCollider>()->enabled());
}

TEST_F(FinishingScene, AMissingBowlFailsTheLoadNamingIt) {
  f.addScene("mainmenu", R"({"objects": []})");
  std::string text = sceneText("mixing");
  // The first colour bowl is gone from the file.
  auto at = text.find("\"name\": \"Bowl1\"");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 15, "\"name\": \"BowlX\"");
  f.addScene("mixing", text);
  f.boot("mixing");
  EXPECT_TRUE(f.engine->failed());
  EXPECT_EQ(
      f.engine->failure(),
      "mixing.json: object \"Mixing\": mixing reaches an object \"Bowl1\" that the scene does not have");
}

// Whether the object's shown art, and its children's, lies wholly outside a
// screen reaching x to +-halfWidth and y to +-3.
void expectOutOfSight(GameObject& top, const AssetCatalog& art, double halfWidth, const std::string& where) {
  std::vector<GameObject*> todo{&top};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    for (GameObject* child : o->children()) todo.push_back(child);
    const Sprite* s = o->get<Sprite>();
    if (!s || s->color.a == 0) continue;
    auto size = art.imageSize(s->image);
    ASSERT_TRUE(size) << where << ": " << s->image;
    Vec3 at = o->position(), scale = o->lossyScale();
    double hw = size->x * std::abs(scale.x) / 2, hh = size->y * std::abs(scale.y) / 2;
    if (o->euler().z != 0) hw = hh = std::hypot(hw, hh);  // turned: its widest reach
    bool out = at.x - hw >= halfWidth || at.x + hw <= -halfWidth || at.y - hh >= 3 || at.y + hh <= -3;
    EXPECT_TRUE(out) << where << ": \"" << o->name() << "\" at (" << at.x << ", " << at.y
                     << ") reaches into the screen";
  }
}

AssetCatalog builtArt() {
  return AssetCatalog::load(std::string(GLOOP_BINARY_DIR) + "/assets/manifest.json");
}

// What waits off stage for its slide-in is out of sight on the widest screen
// (2:1, x to +-6), art and all, not just its centre.
TEST(FinishingLayout, WhatWaitsOffStageIsOutOfSightOnTheWidestScreen) {
  AssetCatalog art = builtArt();
  struct Case {
    const char* scene;
    std::vector<const char*> waiting;
  };
  const Case cases[] = {
      {"coconutfreezing", {"Clock", "Next"}},
      {"mixing", {"Bowl1", "Bowl2", "Bowl3", "Bowl4", "beater", "Next"}},
      {"moulding", {"1", "2", "3", "4", "5", "Bowl", "Next"}},
      {"finalscene", {"Home", "Replay"}},
  };
  for (const Case& c : cases) {
    EngineFixture f;
    f.addScene("mainmenu", R"({"objects": []})");
    f.addScene(c.scene, sceneText(c.scene));
    f.boot(c.scene);
    f.frames(1);
    for (const char* name : c.waiting) expectOutOfSight(f.object(name), art, 6, c.scene);
  }
}

// What flies off ends out of sight: the mixing and moulding bowls on the widest
// screen; the beater and a finished mould (it stops at x = 6.37) on 16:9, x to
// +-5.34, the moulds' art being narrow enough for that.
TEST(FinishingLayout, WhatFliesOffEndsOutOfSight) {
  AssetCatalog art = builtArt();
  struct Case {
    const char* scene;
    const char* name;
    Vec3 end;
    bool local;  // end is in the parent's space
    double halfWidth;
  };
  const Case cases[] = {
      {"mixing", "Bowl1", {-7.84, -1.680378, 0}, true, 6},
      // Its end point leaves the corner of the whisk's canvas at x = -5.94.
      {"mixing", "beater", {-6.44004, 4.426009, 0}, false, 5.34},
      {"moulding", "Bowl", {-7.12, -1.9, 0}, false, 6},
      {"moulding", "1", {6.37, -1.88, 0}, false, 5.34},
      {"moulding", "5", {6.37, -1.88, 0}, false, 5.34},
  };
  for (const Case& c : cases) {
    EngineFixture f;
    f.addScene("mainmenu", R"({"objects": []})");
    f.addScene(c.scene, sceneText(c.scene));
    f.boot(c.scene);
    f.frames(1);
    GameObject& o = f.object(c.name);
    if (c.local)
      o.setLocalPosition(c.end);
    else
      o.setPosition(c.end);
    expectOutOfSight(o, art, c.halfWidth, std::string(c.scene) + " " + c.name);
  }
}

}  // namespace
}  // namespace gloop::testing
