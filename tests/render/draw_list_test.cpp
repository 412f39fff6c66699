// The draw list without GL: which quads a frame holds, in which order, with
// which corners and texture coordinates.
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/render/particles.h"
#include "tests/render/scene_kit.h"

namespace gloop::testing {
namespace {

// No GL runs here, so these are just two unequal ids that let a run show which texture it draws
// from.
constexpr int kPageTexture = 7, kBuiltin = 9;

// The list keeps working from the atlas given once in the constructor, and collects its warnings
// as text for the tests to count. `tiny` is declared before `list`, so the atlas outlives the list
// that was handed its address.
class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() {
    list.setAtlas(&tiny.atlas, {kPageTexture}, kBuiltin);
    list.onWarning = [this](std::string_view w) { warnings.emplace_back(w); };
  }
  // Each build replaces what the batch held. The result refers to the fixture's own batch, so a
  // test that compares two builds has to copy the vertices first.
  const QuadBatch& build() {
    list.build(fx.engine->objects(), batch);
    return batch;
  }
  // The red byte of each quad, in drawing order: tells the sprites apart.
  std::vector<int> reds() {
    std::vector<int> out;
    // A quad owns four vertices in a row, so quad q starts at q * 4; its first corner is enough to
    // read the colour.
    for (std::size_t q = 0; q < batch.quads(); ++q) out.push_back(batch.vertices()[q * 4].rgba[0]);
    return out;
  }
  float minX(std::size_t q) const {
    const Vertex* v = &batch.vertices()[q * 4];
    // All four corners are compared because a turned quad may have its leftmost point at any of
    // them.
    return std::min({v[0].x, v[1].x, v[2].x, v[3].x});
  }
  float maxX(std::size_t q) const {
    const Vertex* v = &batch.vertices()[q * 4];
    return std::max({v[0].x, v[1].x, v[2].x, v[3].x});
  }

  EngineFixture fx;
  TinyAtlas tiny;
  DrawList list;
  QuadBatch batch;
  std::vector<std::string> warnings;
};

// Dividing by 255 lets the byte in the vertex come back as r, which reds() relies on.
Color red(int r) { return {r / 255.0, 0, 0, 1}; }

TEST_F(DrawListTest, BackToFrontBySortingOrderThenSceneOrder) {
  addSprite(fx.make("a"), "white", red(10), 5);
  addSprite(fx.make("b"), "white", red(20), -2);
  addSprite(fx.make("c"), "white", red(30), 5);
  GameObject& parent = fx.make("d");
  addSprite(parent, "white", red(40), 0);
  addSprite(fx.make("e", &parent), "white", red(50), 0);
  build();
  // Order -2 comes first, then the two at 0 with the parent before its child, then the two at 5 in
  // the order they were made.
  EXPECT_EQ(reds(), (std::vector<int>{20, 40, 50, 10, 30}));
  // One texture: one run, one draw call.
  EXPECT_EQ(batch.runs().size(), 1u);
  EXPECT_EQ(batch.runs()[0].texture, kPageTexture);
}

// Each sprite but the first is left out for a different reason: hidden, disabled, under an
// inactive parent, or removed from its object.
TEST_F(DrawListTest, HiddenDisabledAndInactiveSpritesAreNotDrawn) {
  addSprite(fx.make("shown"), "white", red(10), 0);
  addSprite(fx.make("hidden"), "white", red(20), 0).hide();
  addSprite(fx.make("off"), "white", red(30), 0).setEnabled(false);
  GameObject& parent = fx.make("parent");
  parent.setActive(false);
  addSprite(fx.make("child", &parent), "white", red(40), 0);
  addSprite(fx.make("removed"), "white", red(50), 0);
  fx.object("removed").remove<Sprite>();
  build();
  EXPECT_EQ(reds(), (std::vector<int>{10}));
}

// The parent's quarter turn carries the child's offset (1, 0) to (0, 1), which added to (1, 2)
// gives (1, 3).
TEST_F(DrawListTest, WorldMatrixPlacesTheQuad) {
  GameObject& parent = fx.make("parent");
  parent.setLocalPosition({1, 2, 0});
  parent.setLocalEuler({0, 0, 90});
  GameObject& child = fx.make("child", &parent);
  child.setLocalPosition({1, 0, 0});
  child.setLocalScale({2, 1, 1});
  addSprite(child, "white", red(255), 0, {1, 0.5});
  build();
  ASSERT_EQ(batch.quads(), 1u);
  // The child stands at (1, 3); its 2 x 0.5 quad is turned a quarter: 0.5 wide, 2 high.
  const Vertex* v = batch.vertices().data();
  float lo = std::min({v[0].y, v[1].y, v[2].y, v[3].y}), hi = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
  EXPECT_NEAR(minX(0), 0.75, 1e-5);
  EXPECT_NEAR(maxX(0), 1.25, 1e-5);
  EXPECT_NEAR(lo, 2, 1e-5);
  EXPECT_NEAR(hi, 4, 1e-5);
}

TEST_F(DrawListTest, ClipKeepsTheLeftPartAndItsTexture) {
  Sprite& bar = addSprite(fx.make("bar"), "white", Color::shown(), 0, {4, 1});
  // The clip is in fractions of the sprite: a quarter of a bar 4 wide, running from -2 to 2,
  // leaves -2 to -1.
  bar.clip = Rect{0, 0, 0.25, 1};
  build();
  ASSERT_EQ(batch.quads(), 1u);
  EXPECT_NEAR(minX(0), -2, 1e-6);
  EXPECT_NEAR(maxX(0), -1, 1e-6);
  const AtlasImage* img = tiny.atlas.find("white");
  float uMax = 0;
  for (int i = 0; i < 4; ++i) uMax = std::max(uMax, batch.vertices()[static_cast<std::size_t>(i)].u);
  // The texture is cut in the same proportion as the quad, so the art is cropped and not squeezed.
  EXPECT_NEAR(uMax, img->u0 + 0.25 * (img->u1 - img->u0), 1e-6);
  bar.clip = Rect{0, 0, 0, 1};  // an empty bar draws nothing
  build();
  EXPECT_EQ(batch.quads(), 0u);
}

// An image is only a part of its page, so texture repeat could not wrap it: the neighbouring art
// would show. The list splits the quad instead.
TEST_F(DrawListTest, TextureOffsetWrapsInsideTheAtlasImage) {
  Sprite& bg = addSprite(fx.make("bg"), "split", Color::shown(), 0, {4, 2});
  bg.textureOffset = {0.25, 0};
  build();
  // Cut where the texture wraps: sprite x 0..0.75 shows u 0.25..1, then 0.75..1 shows u 0..0.25.
  ASSERT_EQ(batch.quads(), 2u);
  const AtlasImage* img = tiny.atlas.find("split");
  // Turns a fraction of the image's width into a coordinate on the page.
  auto u = [&](double f) { return img->u0 + f * (img->u1 - img->u0); };
  const Vertex* v = batch.vertices().data();
  EXPECT_NEAR(v[0].x, -2, 1e-6);
  EXPECT_NEAR(v[0].u, u(0.25), 1e-6);
  EXPECT_NEAR(v[1].x, 1, 1e-6);
  EXPECT_NEAR(v[1].u, u(1), 1e-6);
  // Vertices 4 and 5 are the left and right corners of the second quad. It starts where the first
  // ends, at -2 + 0.75 * 4 = 1, but its u jumps back to the image's left edge.
  EXPECT_NEAR(v[4].x, 1, 1e-6);
  EXPECT_NEAR(v[4].u, u(0), 1e-6);
  EXPECT_NEAR(v[5].x, 2, 1e-6);
  EXPECT_NEAR(v[5].u, u(0.25), 1e-6);
  // A whole turn of offset looks like none.
  bg.textureOffset = {3, -2};
  build();
  // Only the fraction of the offset counts, negative values included, and a fraction of zero must
  // not leave an empty second slice.
  ASSERT_EQ(batch.quads(), 1u);
  EXPECT_NEAR(batch.vertices()[0].u, u(0), 1e-6);
}

TEST_F(DrawListTest, MissingImageIsReportedOnceAndSkipped) {
  addSprite(fx.make("Cup"), "no_such_art", Color::shown(), 0);
  addSprite(fx.make("ok"), "white", red(10), 1);
  build();
  build();
  EXPECT_EQ(reds(), (std::vector<int>{10}));
  // Two builds, one warning: a fault that lasts would otherwise be reported every frame.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no_such_art"), std::string::npos);
  EXPECT_NE(warnings[0].find("Cup"), std::string::npos);
}

class ParticlesTest : public DrawListTest {
 protected:
  // Adds a system that stays idle until play() is called; `order` sorts it among the sprites.
  ParticleSystem& system(const std::string& name, const std::string& preset, int order = 0) {
    auto* p = fx.make(name).add<ParticleSystem>();
    p->preset = preset;
    p->order = order;
    return *p;
  }
};

TEST_F(ParticlesTest, SameSeedAndAgeDrawTheSameParticles) {
  ParticleSystem& p = system("pt2", "sparkle");
  p.play();
  fx.frames(12);
  // A copy, since the next build overwrites the batch.
  std::vector<Vertex> first = build().vertices();
  ASSERT_FALSE(first.empty());
  std::vector<Vertex> again = build().vertices();
  ASSERT_EQ(first.size(), again.size());
  EXPECT_EQ(0, std::memcmp(first.data(), again.data(), first.size() * sizeof(Vertex)));
  // Another system (another name) scatters differently; time moves them.
  ParticleFrame f{fx.object("pt2").worldMatrix(), p.age, 1e30, particleSeed("pt1", 0)};
  QuadBatch other;
  emitParticles(*findParticlePreset("sparkle"), f, kBuiltin, other);
  // The seed changes where particles are, not how many there are.
  ASSERT_EQ(other.quads(), batch.quads());
  EXPECT_NE(0, std::memcmp(other.vertices().data(), first.data(), first.size() * sizeof(Vertex)));
  fx.frames(6);
  build();
  // The number of particles may have changed with age, so only the length both have is compared.
  EXPECT_NE(0, std::memcmp(batch.vertices().data(), first.data(),
                           std::min(first.size(), batch.vertices().size()) * sizeof(Vertex)));
}

TEST_F(ParticlesTest, BurstFadesOutAndStreamLingersAfterStop) {
  ParticleSystem& burst = system("pt1", "sparkle");
  ParticleSystem& stream = system("salt", "stream", 3);
  addSprite(fx.make("bowl"), "white", red(10), 1);
  build();
  EXPECT_EQ(batch.quads(), 1u);  // nothing plays yet
  burst.play();
  stream.play();
  fx.frames(30);
  build();
  const int burstCount = findParticlePreset("sparkle")->burst;
  // More than the burst alone, because the bowl and the stream's particles are in the batch too.
  ASSERT_GT(batch.quads(), static_cast<std::size_t>(burstCount));
  // Sorted with sprites: burst (0), bowl (1), stream (3); particles draw from the built-in texture.
  ASSERT_EQ(batch.runs().size(), 3u);
  EXPECT_EQ(batch.runs()[0].texture, kBuiltin);
  EXPECT_EQ(batch.runs()[0].count, static_cast<std::uint32_t>(burstCount));
  EXPECT_EQ(batch.runs()[1].texture, kPageTexture);
  EXPECT_EQ(batch.runs()[2].texture, kBuiltin);
  fx.seconds(1.5);
  build();
  // With the burst gone the bowl becomes run 0 and the stream run 1.
  ASSERT_EQ(batch.runs().size(), 2u);  // the burst is over, the stream goes on
  std::uint32_t streaming = batch.runs()[1].count;
  EXPECT_GT(streaming, 10u);
  stream.stop();
  fx.frames(6);
  build();
  ASSERT_EQ(batch.runs().size(), 2u);
  // Stopping ends the supply but not the particles already out: after 6 frames there are fewer,
  // and a second later only the bowl's quad is left.
  EXPECT_GT(batch.runs()[1].count, 0u);
  EXPECT_LT(batch.runs()[1].count, streaming);
  fx.seconds(1);
  build();
  EXPECT_EQ(batch.quads(), 1u);
}

TEST_F(ParticlesTest, UnknownPresetDrawsSparkleAndSaysSo) {
  system("fx", "fireworks").play();
  fx.frames(3);
  build();
  // An unknown name falls back to a preset that exists, so the effect is still seen; after 3
  // frames the whole burst is drawn.
  EXPECT_EQ(batch.quads(), static_cast<std::size_t>(findParticlePreset("sparkle")->burst));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("fireworks"), std::string::npos);
}

}  // namespace
}  // namespace gloop::testing
