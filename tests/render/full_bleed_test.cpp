// Every scene fills the screen from a 4:3 tablet to a 21:9 phone: past the 16:9
// frame the scene's background goes on (no flat bar of one colour along an
// edge), and a dim darkens the whole screen, not only the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/register.h"
#include "platform/parts.h"
#include "platform/render/overlay.h"
#include "shell/grown_up_gate.h"
#include "tests/render/gl_window.h"
#include "tools/scenario/runner.h"
#include "tools/scenario/scenario.h"

namespace gloop::testing {
namespace {

#ifndef GLOOP_NO_WINDOW
struct Shape {
  const char* name;
  int w, h;
};
constexpr Shape kShapes[] = {{"4:3", 448, 336}, {"21:9", 448, 192}};

struct Area {
  int x0, y0, x1, y1;  // pixels, top-left origin, x1/y1 past the end
};

// The parts of the screen past the frame: the bars of old.
std::vector<Area> beyondFrame(const Camera& cam) {
  Viewport f = cam.viewport();
  int w = cam.screenWidth(), h = cam.screenHeight(), top = h - f.y - f.h;
  std::vector<Area> out;
  if (f.x > 0) out.push_back({0, 0, f.x, h}), out.push_back({f.x + f.w, 0, w, h});
  if (top > 0) out.push_back({0, 0, w, top}), out.push_back({0, top + f.h, w, h});
  return out;
}

int channel(std::uint32_t p, int c) { return static_cast<int>((p >> (24 - 8 * c)) & 255); }

// The share of a region's pixels that are (within a few levels) its commonest colour.
double flatShare(const Image& img, Area r) {
  std::map<std::uint32_t, int> counts;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      std::uint32_t p = img.pixel(x, y), key = 0;
      for (int c = 0; c < 3; ++c) key = key << 8 | static_cast<std::uint32_t>(channel(p, c) / 6);
      ++counts[key];
    }
  int most = 0, all = 0;
  for (auto& [k, n] : counts) most = std::max(most, n), all += n;
  return all ? static_cast<double>(most) / all : 0;
}

double luminance(std::uint32_t p) {
  return 0.3 * channel(p, 0) + 0.59 * channel(p, 1) + 0.11 * channel(p, 2);
}

class FullBleed : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SdlWindow::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    WindowOptions o;
    o.width = 448;
    o.height = 336;
    o.hidden = true;
    o.vsync = false;
    window = std::make_unique<SdlWindow>(o);
    gpu = std::make_unique<GlGpu>();
    renderer = std::make_unique<Renderer>(*gpu);
    renderer->loadAtlas(std::string(GLOOP_BINARY_DIR) + "/assets");
  }
  Image draw(GameSession& s, Shape shape) {
    renderer->resize(shape.w, shape.h);
    renderer->draw(s.engine(), &s.sdk());
    return gpu->readPixels(shape.w, shape.h);
  }
  // Plays `text` and calls `look` at its `shot`.
  void play(const std::string& text, const std::function<void(GameSession&)>& look) {
    std::istringstream in(text);
    Scenario scenario = parseScenario(in);
    RunnerHooks hooks;
    hooks.shot = [&](GameSession& s, const std::string&) { look(s); };
    SessionOptions options;
    options.assetsDir = std::string(GLOOP_BINARY_DIR) + "/assets";
    std::ostringstream log;
    ScenarioRunner runner(scenario, options, gloopGame(), log, hooks);
    ASSERT_EQ(runner.run(), 0) << log.str();
  }

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlGpu> gpu;
  std::unique_ptr<Renderer> renderer;
};

const std::string kReturning = "store level 4\nstore PRIVACY 1\nstore ConsentSet 1\n";

TEST_F(FullBleed, NoSceneHasAFlatBarAlongAnEdge) {
  struct Case {
    const char* what;
    std::string scenario;
  };
  std::vector<Case> cases;
  for (const char* scene : {"mainmenu", "selection", "floorslim", "coconutslim", "coconutfreezing",
                            "clearglue", "detergentslim", "mixing", "moulding", "finalscene"})
    cases.push_back({scene, kReturning + "start " + scene + "\nwait 4\nshot s\n"});
  cases.push_back({"the moulding scene's curtain", kReturning + "start moulding\nwait 0.5\nshot s\n"});
  cases.push_back(
      {"the selection's curtain", kReturning + "start selection\nwait 1\ntap Floor\nwait 0.3\nshot s\n"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play(c.scenario, [&](GameSession& s) {
      for (Shape shape : kShapes) {
        Image img = draw(s, shape);
        std::vector<Area> bars = beyondFrame(renderer->camera());
        ASSERT_EQ(bars.size(), 2u) << shape.name;
        for (Area r : bars)
          EXPECT_LT(flatShare(img, r), 0.9) << shape.name << ": a flat band at pixels " << r.x0 << "," << r.y0
                                            << " to " << r.x1 << "," << r.y1;
      }
    });
  }
}

// Dimmed and undimmed, point by point over the screen but the panel in its middle.
TEST_F(FullBleed, ADimDarkensTheWholeScreen) {
  struct Case {
    const char* what;
    std::string scenario;
    const char* open;  // what to show, when the scenario does not show it itself
    const char* dim;
  };
  const Case cases[] = {
      {"consent", "store level 1\nstart mainmenu\nwait 2\nshot s\n", nullptr, "ConsentDim"},
      {"privacy", kReturning + "start mainmenu\nwait 2\nshot s\n", "PrivacyPolicy", "PolicyDim"},
      {"rating", kReturning + "start ratetest\nwait 0.5\nshot s\n", "RateBox", "RateDim"},
      {"grown-up gate", kReturning + "start mainmenu\nwait 2\nshot s\n", "gate", "GateDim"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play(c.scenario, [&](GameSession& s) {
      Engine& e = s.engine();
      if (c.open && std::string(c.open) == "gate")
        GrownUpGate::open(e, "https://example.org/");
      else if (c.open)
        e.find(c.open)->setActive(true);
      s.engine().step(1.0 / 60);  // components added or shown start
      GameObject* dim = e.find(c.dim);
      ASSERT_TRUE(dim && dim->activeInHierarchy()) << c.dim;
      Sprite& sprite = *dim->get<Sprite>();
      for (Shape shape : kShapes) {
        Image dimmed = draw(s, shape);
        Color was = sprite.color;
        sprite.color.a = 0;
        Image plain = draw(s, shape);
        sprite.color = was;
        const Camera& cam = renderer->camera();
        // The ads SDK's banner is drawn over the game, dims and all.
        const int banner = s.sdk().bannerVisible() ? OverlayLayout::bannerHeight(shape.h) : 0;
        int bright = 0;
        for (int y = banner; y < shape.h; y += 4)
          for (int x = 0; x < shape.w; x += 4) {
            Vec2 w = cam.screenToWorld({x + 0.5, y + 0.5});
            if (std::abs(w.x) < 4.5 && std::abs(w.y) < 3.0) continue;  // the panel and its buttons
            if (luminance(dimmed.pixel(x, y)) > 0.8 * luminance(plain.pixel(x, y)) + 4) ++bright;
          }
        EXPECT_EQ(bright, 0) << shape.name << ": points the dim leaves bright";
      }
    });
  }
}
#endif

}  // namespace
}  // namespace gloop::testing
