// The page's art path without a browser: pages a fetcher brings in its own
// time. A frame is never drawn without its art, a scene's pages go when it is
// left, what any scene may draw waits off the GPU until drawn, and a failed
// fetch stops the frame with the file's name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/render/renderer.h"
#include "tests/support/engine_fixture.h"

namespace gloop {
namespace {

class CountingGpu : public Gpu {
 public:
  int createTexture(const Image&) override { return textures++; }
  void clear(int, int, float, float, float) override { ++clears; }
  void draw(const QuadBatch&, const Viewport&, const Projection&, const Viewport&) override {}
  Image readPixels(int, int) override { return {}; }
  void freeTexture(int texture) override { freed.insert(texture); }
  int textures = 0, clears = 0;
  std::set<int> freed;
};

class FakeFetcher : public PageFetcher {
 public:
  void fetch(int page) override { asked.push_back(page); }
  bool fetched(int page) override {
    if (failed.count(page)) throw std::runtime_error("cannot load the art page art/" + failed[page]);
    return arrived.count(page) > 0;
  }
  std::size_t upload(int page, int) override {
    uploads.push_back(page);
    arrived.erase(page);  // the decoded image is closed once it is up
    return 1000u * static_cast<std::size_t>(page + 1);
  }
  void forget(int page) override { forgotten.push_back(page); }
  void warmRest() override { ++warms; }
  std::vector<int> asked, uploads, forgotten;
  std::set<int> arrived;
  std::map<int, std::string> failed;
  int warms = 0;
};

// Page 0 is drawn by any scene (the ads), 1 is scene "a"'s, 2 scene "b"'s.
struct PageScenes : ::testing::Test {
  testing::EngineFixture fx;
  CountingGpu gpu;
  FakeFetcher fetcher;
  Renderer renderer{gpu};
  // Each case its own folder: ctest runs the cases side by side.
  std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) /
      ("page_fetch_atlas_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
       "_" + std::to_string(::getpid()));

  void SetUp() override {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "atlas.json") << R"({"premultiplied": true,
      "pages": [{"file": "atlas.png", "w": 8, "h": 8}, {"file": "atlas1.png", "w": 8, "h": 8},
                {"file": "atlas2.png", "w": 8, "h": 8}],
      "images": {"ad": {"page": 0, "x": 0, "y": 0, "w": 4, "h": 4},
                 "x": {"page": 1, "x": 0, "y": 0, "w": 4, "h": 4},
                 "y": {"page": 2, "x": 0, "y": 0, "w": 4, "h": 4}},
      "scenes": {"a": [1], "b": [2]}, "always": [0]})";
    fx.addScene("a", R"({"objects": [{"name": "X", "sprite": {"image": "x"}}]})");
    fx.addScene("b", R"({"objects": [{"name": "Y", "sprite": {"image": "y"}}]})");
    fx.boot();
    renderer.resize(160, 90);
    renderer.loadAtlas(dir.string(), fetcher);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  void frame() {
    fx.frames(1);
    renderer.draw(*fx.engine, nullptr);
  }
};

TEST_F(PageScenes, AFrameWaitsForItsArtAndWhatNoSceneShowsWaitsToBeDrawn) {
  frame();
  EXPECT_TRUE(renderer.held());
  EXPECT_EQ(gpu.clears, 0) << "a frame without its art reached the screen";
  EXPECT_EQ(fetcher.asked, (std::vector<int>{1})) << "the first frame asked for art it does not draw";
  frame();
  EXPECT_TRUE(renderer.held());
  fetcher.arrived.insert(1);
  frame();
  EXPECT_FALSE(renderer.held());
  EXPECT_EQ(gpu.clears, 1);
  EXPECT_EQ(fetcher.uploads, (std::vector<int>{1}));
  // After the first frame the ads' page is fetched but stays off the GPU.
  frame();
  EXPECT_EQ(fetcher.asked, (std::vector<int>{1, 0}));
  fetcher.arrived.insert(0);
  frame();
  EXPECT_EQ(fetcher.uploads, (std::vector<int>{1}));
  EXPECT_EQ(renderer.atlasTextureBytes(), 2000u);
  EXPECT_EQ(fetcher.warms, 1) << "the rest of the art should download once the scene's own is up";
}

TEST_F(PageScenes, ALoadingBarsSceneIsFetchedAheadAndTheSceneLeftBehindIsFreed) {
  fetcher.arrived.insert(1);
  frame();
  frame();
  renderer.prepare("b");
  EXPECT_FALSE(renderer.ready("b"));
  fetcher.arrived.insert(2);
  fetcher.arrived.insert(0);
  EXPECT_TRUE(renderer.ready("b"));
  frame();
  EXPECT_EQ(renderer.atlasTextureBytes(), 2000u + 3000u) << "the next scene's page goes up ahead";
  fx.engine->loadScene("b");
  frame();  // b is built but not started: a's last frame is drawn again
  EXPECT_EQ(renderer.atlasTextureBytes(), 2000u + 3000u);
  frame();
  EXPECT_FALSE(renderer.held());
  EXPECT_EQ(renderer.atlasTextureBytes(), 3000u) << "scene a's page stayed on the GPU";
  EXPECT_EQ(fetcher.forgotten, (std::vector<int>{1}));
}

TEST_F(PageScenes, ATransitionWithoutABarHoldsTheOldFrameUntilTheNewArtArrives) {
  fetcher.arrived.insert(1);
  frame();
  fx.engine->loadScene("b");
  frame();  // b is built but not started: a's last frame is drawn again
  EXPECT_FALSE(renderer.held());
  EXPECT_EQ(gpu.clears, 2);
  frame();
  EXPECT_TRUE(renderer.held());
  EXPECT_EQ(gpu.clears, 2);
  fetcher.arrived.insert(2);
  frame();
  EXPECT_FALSE(renderer.held());
  EXPECT_EQ(gpu.clears, 3);
}

TEST_F(PageScenes, AFailedFetchNamesTheFile) {
  fetcher.failed[1] = "atlas1.png: the server answered 404 Not Found";
  fx.frames(1);
  try {
    renderer.draw(*fx.engine, nullptr);
    FAIL() << "a failed page was taken for art on its way";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("art/atlas1.png"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(renderer.ready("a"));
}

// A page's compressed twin is read with it, and may not name a file outside the atlas's folder.
TEST(PageAtlas, ReadsEachPagesCompressedTwinAndRefusesOneOutsideItsFolder) {
  Atlas a = Atlas::parse(R"({"premultiplied": true, "images": {},
      "pages": [{"file": "atlas.webp", "s3tc": "atlas.dxt5", "w": 8, "h": 8}, {"file": "atlas1.webp", "w": 8, "h": 8}]})",
                         "atlas.json");
  EXPECT_EQ(a.pages()[0].s3tc, "atlas.dxt5");
  EXPECT_EQ(a.pages()[1].s3tc, "");
  EXPECT_TRUE(a.pages()[1].premultiplied);
  for (const char* bad : {R"("../x.dxt5")", R"("")", "4"})
    EXPECT_THROW(
        Atlas::parse(std::string(R"({"images": {}, "pages": [{"file": "a.webp", "w": 8, "h": 8, "s3tc": )") +
                         bad + "}]}",
                     "atlas.json"),
        std::runtime_error)
        << bad;
}

// ETC1 planes are read and checked the same way.
TEST(PageAtlas, ReadsEachPagesEtc1TwinAndRefusesABadName) {
  Atlas a = Atlas::parse(
      R"({"images": {}, "pages": [{"file": "atlas.webp", "etc1": "atlas.etc1", "w": 8, "h": 8}]})",
      "atlas.json");
  EXPECT_EQ(a.pages()[0].etc1, "atlas.etc1");
  EXPECT_EQ(a.pages()[0].s3tc, "");
  for (const char* bad : {R"("sub/x.etc1")", R"("")", "[]"})
    EXPECT_THROW(
        Atlas::parse(std::string(R"({"images": {}, "pages": [{"file": "a.webp", "w": 8, "h": 8, "etc1": )") +
                         bad + "}]}",
                     "atlas.json"),
        std::runtime_error)
        << bad;
}

}  // namespace
}  // namespace gloop
