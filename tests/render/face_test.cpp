// A face drawn on a sprite ("withParent"): seen only while its parent's sprite is
// seen and shows one of the listed frames, so that a slime's blinking eyes come
// and go with the slime and never float over an empty bowl.
#include <gtest/gtest.h>

#include "platform/render/draw_list.h"
#include "tests/render/scene_kit.h"

namespace gloop::testing {
namespace {

TEST(Face, ComesAndGoesWithItsParentsSpriteAndFrame) {
  EngineFixture fx;
  TinyAtlas tiny;
  DrawList list;
  list.setAtlas(&tiny.atlas, {7}, 9);
  QuadBatch batch;
  GameObject& slime = fx.make("slime");
  Sprite& body = addSprite(slime, "white", Color::hidden(), 1);
  body.frames = {{"green", "white"}, {"swirl", "white"}};
  body.frame = "swirl";
  Sprite& eyes = addSprite(fx.make("eyes", &slime), "white", Color::shown(), 2);
  eyes.withParent = std::vector<std::string>{"green"};
  GameObject& other = fx.make("other");
  addSprite(other, "white", Color::shown(), 1);
  Sprite& anyFrame = addSprite(fx.make("cheeks", &other), "white", Color::shown(), 2);
  anyFrame.withParent = std::vector<std::string>{};

  auto quads = [&] {
    list.build(fx.engine->objects(), batch);
    return batch.quads();
  };
  EXPECT_EQ(quads(), 2u);  // the other sprite and its cheeks; the hidden slime hides its eyes
  body.show();
  EXPECT_EQ(quads(), 3u);  // the slime, but its eyes wait for the "green" frame
  body.setFrame("green");
  EXPECT_EQ(quads(), 4u);
  body.setEnabled(false);
  EXPECT_EQ(quads(), 2u);
  body.setEnabled(true);
  eyes.setEnabled(false);  // a blink
  EXPECT_EQ(quads(), 3u);
  other.get<Sprite>()->hide();
  EXPECT_EQ(quads(), 1u);
}

TEST(Face, AnAuthoringFaultIsFoundWhenTheSceneLoads) {
  struct Case {
    const char* objects;
    const char* fault;
  };
  const Case cases[] = {
      {R"({"name": "Eyes", "sprite": {"image": "a", "withParent": []}})", "needs a parent with a sprite"},
      {R"({"name": "S", "sprite": {"image": "a", "frames": {"green": "b"}},
           "children": [{"name": "Eyes", "sprite": {"image": "c", "withParent": ["red"]}}]})",
       "has no frame \"red\""},
      {R"({"name": "S", "sprite": {"image": "a"},
           "children": [{"name": "Eyes", "sprite": {"image": "c", "withParent": "a"}}]})",
       "must be a list"},
  };
  for (const Case& c : cases) {
    EngineFixture f;
    f.addScene("s", std::string(R"({"objects": [)") + c.objects + "]}");
    f.boot();
    ASSERT_TRUE(f.engine->failed()) << c.objects;
    EXPECT_NE(f.engine->failure().find(c.fault), std::string::npos) << f.engine->failure();
    EXPECT_NE(f.engine->failure().find("Eyes"), std::string::npos) << f.engine->failure();
  }
  EngineFixture ok;
  ok.addScene("s", R"({"objects": [{"name": "S", "sprite": {"image": "a", "frames": {"green": "b"}},
      "children": [{"name": "Eyes", "sprite": {"image": "c", "withParent": ["green", "a"]}}]}]})");
  ok.boot();
  EXPECT_FALSE(ok.engine->failed()) << ok.engine->failure();
}

}  // namespace
}  // namespace gloop::testing
