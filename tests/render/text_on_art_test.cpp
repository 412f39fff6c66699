// Words drawn into the scenes' art are readable on the smallest landscape phone
// (844x390 CSS px): the capitals of every <text> in an image that a scene
// shows are at least 12 CSS px high, at the scale the scene gives the sprite.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/register.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/parts.h"
#include "platform/render/camera.h"
#include "platform/session.h"

namespace gloop {
namespace {

constexpr double kLeastCapsCssPx = 12;
constexpr double kCapHeight = 0.7;  // of the font size, for the rounded fonts the art uses

struct ArtText {
  double viewHeight = 0;
  std::vector<std::pair<std::string, double>> texts;  // words, font size in SVG units
};

// Every SVG under assets/art with words in it, by image name.
std::map<std::string, ArtText> artWithWords() {
  std::map<std::string, ArtText> out;
  const std::regex viewBox(R"re(viewBox="[-\d.]+ [-\d.]+ [\d.]+ ([\d.]+)")re");
  const std::regex text(R"re(<text\b[^>]*font-size="([\d.]+)"[^>]*>([^<]*))re");
  namespace fs = std::filesystem;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(GLOOP_SOURCE_DIR) / "assets/art")) {
    if (e.path().extension() != ".svg") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string svg = ss.str();
    ArtText art;
    std::smatch m;
    if (std::regex_search(svg, m, viewBox)) art.viewHeight = std::stod(m[1]);
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it)
      art.texts.emplace_back((*it)[2], std::stod((*it)[1]));
    if (!art.texts.empty()) out[e.path().stem().string()] = art;
  }
  return out;
}

TEST(TextOnArt, EveryWordInASceneIsReadableOnThePhone) {
  auto art = artWithWords();
  ASSERT_FALSE(art.empty());
  Camera phone;
  phone.resize(844, 390);
  const double cssPerUnit = phone.pixelsPerUnit();
  HeadlessHost host;
  SessionOptions options;
  options.assetsDir = std::string(GLOOP_BINARY_DIR) + "/assets";
  GameSession session(options, gloopGame(), host);
  ASSERT_NE(session.assets(), nullptr);
  int checked = 0;
  std::map<std::string, double> smallest;  // "scene object: words" -> caps in CSS px
  for (const std::string& scene : session.scenes().buildList()) {
    session.start(scene);
    session.engine().step(1.0 / 60);
    for (GameObject* o : session.engine().objects()) {
      const Sprite* s = o->get<Sprite>();
      if (!s) continue;
      auto found = art.find(s->image);
      if (found == art.end()) continue;
      auto units = session.assets()->imageSize(s->image);
      ASSERT_TRUE(units && found->second.viewHeight > 0) << s->image;
      double scale = std::abs(o->lossyScale().y);
      if (scale < 0.3) continue;  // grows in from nothing to a size the scene's steps give it
      for (const auto& [words, size] : found->second.texts) {
        double caps = size * kCapHeight * units->y / found->second.viewHeight * scale * cssPerUnit;
        ++checked;
        if (caps < kLeastCapsCssPx) smallest[scene + " " + o->name() + ": \"" + words + "\""] = caps;
      }
    }
  }
  EXPECT_GT(checked, 10);
  for (const auto& [what, caps] : smallest)
    ADD_FAILURE() << what << " has capitals " << std::lround(caps) << " CSS px high";
}

}  // namespace
}  // namespace gloop
