/*
 * Packs small generated images into atlas pages, then reads the written atlas.json and PNG back
 * from disk and compares them with the sources. The layout step and the SVG size parser are also
 * called directly, without files. Tests that write files start from an empty directory of their
 * own, so what they find there comes from the current run. Refusals are checked by the text of the
 * std::runtime_error, which must name the file or image at fault.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/atlas/atlas_packer.h"
#include "tools/atlas/rgba_image.h"
#include "tools/atlas/svg_size.h"

namespace {

namespace fs = std::filesystem;
using gloop::atlas::RgbaImage;

// Empties what an earlier run left. Each caller needs its own name, since a second call with the
// same one deletes the first one's files.
fs::path freshDir(const std::string& name) {
  auto dir = fs::temp_directory_path() / ("gloop_atlas_test_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A solid image with one differently coloured corner pixel, so that a flipped
// or shifted copy shows.
RgbaImage solid(int w, int h, std::array<std::uint8_t, 4> colour) {
  RgbaImage image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) std::copy(colour.begin(), colour.end(), image.at(x, y));
  }
  // No colour passed in here has a red of 7, so this pixel always differs from the rest.
  image.at(0, 0)[0] = 7;
  return image;
}

// Compares all four bytes, alpha included.
bool samePixel(const std::uint8_t* a, const std::uint8_t* b) { return std::equal(a, a + 4, b); }

TEST(Atlas, PacksImagesWithoutOverlapAndDescribesThem) {
  const auto dir = freshDir("pack");
  // The blue is half clear, which shows that the default options store colour without multiplying
  // it by alpha.
  const std::vector<RgbaImage> sources = {solid(30, 20, {255, 0, 0, 255}), solid(15, 15, {0, 255, 0, 255}),
                                          solid(8, 40, {0, 0, 255, 128})};
  const std::vector<std::string> names = {"red", "green", "blue"};
  std::vector<gloop::atlas::AtlasInput> inputs;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const auto png = dir / (names[i] + ".png");
    gloop::atlas::writePng(png, sources[i]);
    // The size in units has to agree with the raster: at 10 pixels per unit, 30x20 px is 3x2
    // units.
    inputs.push_back({names[i], png, sources[i].width / 10.0, sources[i].height / 10.0});
  }
  gloop::atlas::AtlasOptions options;
  options.pixelsPerUnit = 10;
  options.padding = 2;
  options.outDir = dir / "out";
  gloop::atlas::buildAtlas(inputs, options);

  std::ifstream in(options.outDir / "atlas.json");
  const auto json = nlohmann::json::parse(in);
  EXPECT_EQ(json["pixelsPerUnit"], 10.0);
  ASSERT_EQ(json["pages"].size(), 1u);
  EXPECT_EQ(json["pages"][0]["file"], "atlas.png");
  const auto page = gloop::atlas::readPng(options.outDir / "atlas.png");
  EXPECT_EQ(page.width, json["pages"][0]["w"]);
  EXPECT_EQ(page.height, json["pages"][0]["h"]);
  ASSERT_EQ(json["images"].size(), 3u);

  struct Box {
    int x0, y0, x1, y1;
  };
  std::vector<Box> padded;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const auto& entry = json["images"][names[i]];
    const int x = entry["x"], y = entry["y"], w = entry["w"], h = entry["h"];
    EXPECT_EQ(entry["page"], 0);
    EXPECT_EQ(w, sources[i].width);
    EXPECT_EQ(h, sources[i].height);
    EXPECT_DOUBLE_EQ(entry["units"][0].get<double>(), w / 10.0);
    EXPECT_DOUBLE_EQ(entry["units"][1].get<double>(), h / 10.0);
    // The padded rectangle lies on the page.
    ASSERT_GE(x - 2, 0);
    ASSERT_GE(y - 2, 0);
    // These are ASSERTs because the pixel reads below go up to two texels beyond the image and
    // must stay inside the page.
    ASSERT_LE(x + w + 2, page.width);
    ASSERT_LE(y + h + 2, page.height);
    // x1 and y1 are one past the last padded texel: an image 8 wide at x = 2 covers 0 up to, but
    // not including, 12.
    padded.push_back({x - 2, y - 2, x + w + 2, y + h + 2});
    // The pixels are the source's, and the border repeats the edge.
    EXPECT_TRUE(samePixel(page.at(x, y), sources[i].at(0, 0)));
    EXPECT_TRUE(samePixel(page.at(x + w - 1, y + h - 1), sources[i].at(w - 1, h - 1)));
    EXPECT_TRUE(samePixel(page.at(x - 2, y - 2), sources[i].at(0, 0)));
    // The outermost column of the right border: with a padding of 2 it is x + w + 1, and it must
    // repeat column w - 1.
    EXPECT_TRUE(samePixel(page.at(x + w + 1, y + h / 2), sources[i].at(w - 1, h / 2)));
    EXPECT_TRUE(samePixel(page.at(x + w / 2, y + h + 1), sources[i].at(w / 2, h - 1)));
  }
  for (std::size_t a = 0; a < padded.size(); ++a) {
    for (std::size_t b = a + 1; b < padded.size(); ++b) {
      // Two boxes are apart if one ends where the other begins or earlier, on either axis. Because
      // the ends are exclusive, touching borders pass.
      const bool apart = padded[a].x1 <= padded[b].x0 || padded[b].x1 <= padded[a].x0 ||
                         padded[a].y1 <= padded[b].y0 || padded[b].y1 <= padded[a].y0;
      EXPECT_TRUE(apart) << names[a] << " overlaps " << names[b];
    }
  }
}

TEST(Atlas, SpillsOntoFurtherPagesAndDropsStaleOnes) {
  // Three 40x40 rectangles cannot share one 64 px page.
  const auto layout = gloop::atlas::layoutPages({{40, 40}, {40, 40}, {40, 40}}, 64);
  // Two side by side or stacked need 80 px, more than 64, so each gets a page, in input order.
  ASSERT_EQ(layout.pages.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(layout.places[i].page, static_cast<int>(i));
  // One pixel wider than the page can never fit, so it throws instead of opening page after page.
  EXPECT_THROW(gloop::atlas::layoutPages({{65, 10}}, 64), std::runtime_error);

  // A stale page from a bigger atlas is removed when the atlas shrinks.
  const auto dir = freshDir("stale");
  gloop::atlas::writePng(dir / "a.png", solid(4, 4, {1, 2, 3, 255}));
  // Stands for the second page of an earlier build. The output goes to this same directory, and
  // the one 4x4 image needs just one page.
  gloop::atlas::writePng(dir / "atlas1.png", solid(1, 1, {0, 0, 0, 0}));
  gloop::atlas::AtlasOptions options;
  options.pixelsPerUnit = 4;
  options.outDir = dir;
  gloop::atlas::buildAtlas({{"a", dir / "a.png", 1, 1}}, options);
  EXPECT_TRUE(fs::exists(dir / "atlas.png"));
  EXPECT_FALSE(fs::exists(dir / "atlas1.png"));
}

TEST(Atlas, RefusesDuplicateNamesAndMisSizedRasters) {
  const auto dir = freshDir("errors");
  gloop::atlas::writePng(dir / "a.png", solid(20, 10, {1, 2, 3, 255}));
  gloop::atlas::AtlasOptions options;
  options.pixelsPerUnit = 10;
  options.outDir = dir / "out";
  // Gives the error's text, or "no error", which contains none of the texts looked for, so an
  // accepted input fails the check.
  auto message = [&](const std::vector<gloop::atlas::AtlasInput>& inputs) {
    try {
      gloop::atlas::buildAtlas(inputs, options);
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // The raster fits 2x1 units at 10 pixels per unit, so the repeated name is the only thing wrong.
  EXPECT_NE(message({{"a", dir / "a.png", 2, 1}, {"a", dir / "a.png", 2, 1}}).find("\"a\" is used twice"),
            std::string::npos);
  // 3 units ask for 30 px across, but the file has 20.
  const auto wrongSize = message({{"a", dir / "a.png", 3, 1}});
  EXPECT_NE(wrongSize.find("a.png"), std::string::npos) << wrongSize;
  EXPECT_NE(wrongSize.find("is 20x10 px"), std::string::npos) << wrongSize;
  EXPECT_NE(message({{"b", dir / "missing.png", 1, 1}}).find("missing.png"), std::string::npos);
}

TEST(Atlas, ReadsTheSizeAnSvgDeclares) {
  struct Case {
    const char* text;
    double w, h;
    const char* error;
  };
  // An inch is 96 px and a point 96/72 px, so 1in and 72pt both give 96. That row also checks that
  // stroke-width is not taken for width. A viewBox does not make up for a missing height, and an
  // svg inside another element is not the root.
  const std::vector<Case> cases = {
      {R"(<?xml version="1.0"?><!-- art --><svg xmlns="http://www.w3.org/2000/svg" width="240" height="110">)",
       240, 110, nullptr},
      {"<svg stroke-width=\"9\" width='1in' height=\"72pt\" >", 96, 96, nullptr},
      {"<svg width=\"200px\" viewBox=\"0 0 2 1\">", 0, 0, "needs a height"},
      {"<svg width=\"50%\" height=\"10\">", 0, 0, "not a positive absolute length"},
      {"<html><svg width=\"1\" height=\"1\"></html>", 0, 0, "no root <svg>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (!c.error) {
      const auto size = gloop::atlas::parseSvgSize(c.text, "art.svg");
      EXPECT_DOUBLE_EQ(size.width, c.w);
      EXPECT_DOUBLE_EQ(size.height, c.h);
      continue;
    }
    try {
      gloop::atlas::parseSvgSize(c.text, "art/x.svg");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      // With a start of 0, rfind can match only at the front, so the message must begin with the
      // path.
      EXPECT_EQ(what.rfind("art/x.svg: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
  }
}

}  // namespace
