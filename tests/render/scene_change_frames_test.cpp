// A capture of every frame the renderer hands the GPU across scene changes: no
// frame shows a scene before its first step has set it up. The moulding and
// final scenes' curtain is up in the first frame that shows them, and the
// selection's cards show whether they are open from their first frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/register.h"
#include "platform/render/renderer.h"
#include "tools/scenario/runner.h"
#include "tools/scenario/scenario.h"

namespace gloop {
namespace {

// Keeps each frame's quads as the GPU gets them; draws nothing.
class CaptureGpu : public Gpu {
 public:
  int createTexture(const Image&) override { return textures_++; }
  void clear(int, int, float, float, float) override { frames.emplace_back(); }
  void draw(const QuadBatch& batch, const Viewport&, const Projection&, const Viewport&) override {
    if (frames.empty()) frames.emplace_back();
    frames.back().insert(frames.back().end(), batch.vertices().begin(), batch.vertices().end());
  }
  Image readPixels(int, int) override { return {}; }
  std::vector<std::vector<Vertex>> frames;

 private:
  int textures_ = 0;
};

bool same(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].u != b[i].u || a[i].v != b[i].v) return false;
  return true;
}

// Whether a frame draws the whole of an atlas image (its corners' texture coordinates).
bool shows(const std::vector<Vertex>& frame, const AtlasImage& img) {
  auto near = [](float a, double b) { return std::abs(a - b) < 1e-6; };
  for (std::size_t q = 0; q + 3 < frame.size(); q += 4) {
    const Vertex* c = &frame[q];
    if (near(c[0].u, img.u0) && near(c[1].u, img.u1) && near(c[0].v, img.v1) && near(c[2].v, img.v0))
      return true;
  }
  return false;
}

struct SceneFrame {
  std::string scene;
  std::vector<Vertex> quads;
};

// Plays a scenario, drawing every frame as the window does, and returns what was drawn.
std::vector<SceneFrame> capture(const Scenario& scenario, CaptureGpu& gpu, Renderer& renderer) {
  std::vector<SceneFrame> out;
  RunnerHooks hooks;
  hooks.frame = [&](GameSession& s) {
    gpu.frames.clear();
    renderer.draw(s.engine(), &s.sdk());
    if (!gpu.frames.empty()) out.push_back({s.engine().sceneName(), gpu.frames.back()});
  };
  SessionOptions options;
  options.assetsDir = std::string(GLOOP_BINARY_DIR) + "/assets";
  std::ostringstream log;
  ScenarioRunner runner(scenario, options, gloopGame(), log, hooks);
  EXPECT_EQ(runner.run(), 0) << log.str();
  return out;
}

Scenario stored(const std::string& rel) {
  std::ifstream in(std::filesystem::path(GLOOP_SOURCE_DIR) / "tests/scenarios" / rel);
  return parseScenario(in);
}

Scenario inline_(const std::string& text) {
  std::istringstream in(text);
  return parseScenario(in);
}

class SceneChangeFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer.loadAtlas(std::string(GLOOP_BINARY_DIR) + "/assets");
    renderer.resize(1280, 720);
  }
  const AtlasImage& image(const char* name) {
    const AtlasImage* img = renderer.atlas().find(name);
    if (!img) ADD_FAILURE() << "no image " << name;
    static const AtlasImage none{};
    return img ? *img : none;
  }
  CaptureGpu gpu;
  Renderer renderer{gpu};
};

TEST_F(SceneChangeFrames, TheCurtainIsUpInTheFirstFrameOfTheMouldingAndFinalScenes) {
  const AtlasImage& curtain = image("loading_bg");
  std::vector<SceneFrame> frames = capture(stored("finishing/finishing_chain.scenario"), gpu, renderer);
  std::set<std::string> met;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const std::string& scene = frames[i].scene;
    if (scene == frames[i - 1].scene || (scene != "moulding" && scene != "finalscene")) continue;
    // The first frame that is not the last one of the scene before.
    std::size_t first = i;
    while (first < frames.size() && same(frames[first].quads, frames[i - 1].quads)) ++first;
    ASSERT_LT(first, frames.size()) << scene << " never drawn";
    EXPECT_EQ(frames[first].scene, scene);
    EXPECT_TRUE(shows(frames[first].quads, curtain))
        << scene << ": frame " << first - i + 1 << " after the change shows the scene without its curtain";
    met.insert(scene);
  }
  EXPECT_EQ(met, (std::set<std::string>{"moulding", "finalscene"}));
}

TEST_F(SceneChangeFrames, AnOpenCardNeverShowsItsPadlock) {
  const AtlasImage& lock = image("sel_lock");
  struct Case {
    const char* what;
    Scenario scenario;
    std::size_t locks;  // padlocks in every selection frame
  };
  const std::string menuToSelection =
      "store PRIVACY 1\nstore ConsentSet 1\nstart mainmenu\nwait 2.5\ntap @PlayBtn\nwait 1\n";
  std::vector<Case> cases;
  cases.push_back({"from the menu, all open", inline_("store level 4\n" + menuToSelection), 0});
  cases.push_back({"from the final scene's Replay", stored("finishing/final_replay.scenario"), 0});
  cases.push_back({"from the freezer", stored("freezer/next_at_level_4.scenario"), 0});
  // The same capture sees the padlocks of the cards that are locked.
  cases.push_back({"from the menu, two open", inline_("store level 2\n" + menuToSelection), 2});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SceneFrame> frames = capture(c.scenario, gpu, renderer);
    std::size_t seen = 0;
    const std::vector<Vertex>* before = nullptr;  // the last frame of the scene before
    for (const SceneFrame& f : frames) {
      if (f.scene != "selection") {
        before = &f.quads;
        continue;
      }
      if (before && same(f.quads, *before)) continue;  // that scene's picture, kept one frame more
      ++seen;
      std::size_t locks = 0;
      for (std::size_t q = 0; q + 3 < f.quads.size(); q += 4) {
        std::vector<Vertex> one(f.quads.begin() + static_cast<long>(q),
                                f.quads.begin() + static_cast<long>(q) + 4);
        locks += shows(one, lock) ? 1 : 0;
      }
      ASSERT_EQ(locks, c.locks) << "selection frame " << seen;
    }
    EXPECT_GT(seen, 0u);
  }
}

}  // namespace
}  // namespace gloop
