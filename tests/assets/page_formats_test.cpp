// The page's atlas pages: premultiplied PNG (the browser uploads them as they
// are) and DXT5 and ETC1 beside them for compressed textures.
#include <android/ETC1/etc1.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/atlas/atlas_packer.h"
#include "tools/atlas/dxt_page.h"
#include "tools/atlas/etc_page.h"
#include "tools/atlas/rgba_image.h"

namespace {

namespace fs = std::filesystem;
using gloop::atlas::RgbaImage;

TEST(PageFormats, PremultipliedPagesAndTheirDxt5TwinsAreWrittenAndNamed) {
  const auto dir = fs::temp_directory_path() / "gloop_page_formats_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  RgbaImage half(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = half.at(x, y);
      p[0] = 200, p[1] = 100, p[2] = 51, p[3] = 128;
    }
  gloop::atlas::writePng(dir / "half.png", half);
  gloop::atlas::AtlasOptions options;
  options.pixelsPerUnit = 8;
  options.outDir = dir / "out";
  options.premultiplied = true;
  options.s3tc = true;
  const auto json = gloop::atlas::buildAtlas({{"half", dir / "half.png", 1, 1}}, options);

  EXPECT_EQ(json["premultiplied"], true);
  ASSERT_EQ(json["pages"].size(), 1u);
  EXPECT_EQ(json["pages"][0]["s3tc"], "atlas.dxt5");
  // The renderer's own rounding: (c * a + 127) / 255.
  const RgbaImage page = gloop::atlas::readPng(options.outDir / "atlas.png");
  const int x = json["images"]["half"]["x"], y = json["images"]["half"]["y"];
  const std::uint8_t* p = page.at(x + 3, y + 3);
  EXPECT_EQ(std::vector<int>(p, p + 4), (std::vector<int>{100, 50, 26, 128}));

  std::ifstream in(options.outDir / "atlas.dxt5", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), 12u + static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
  EXPECT_EQ(bytes.substr(0, 4), "GDX5");
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8, page.width);

  // Without --s3tc a later build leaves no stale DXT5 page behind.
  options.s3tc = false;
  gloop::atlas::buildAtlas({{"half", dir / "half.png", 1, 1}}, options);
  EXPECT_FALSE(fs::exists(options.outDir / "atlas.dxt5"));
}

TEST(PageFormats, Dxt5NeedsSidesInWholeBlocks) {
  const auto path = fs::temp_directory_path() / "gloop_odd.dxt5";
  try {
    gloop::atlas::writeDxt5Page(path, RgbaImage(6, 4));
    FAIL() << "a 6x4 page was written as DXT5";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("gloop_odd.dxt5"), std::string::npos) << e.what();
  }
}

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Decoded back, the two planes give the page: its colour on top, its alpha
// below as grey; a clear block stays exactly clear (no halo where the page is
// empty), and the atlas names the file and leaves no stale one behind.
TEST(PageFormats, Etc1PagesCarryTheirColourAboveTheirAlpha) {
  const auto dir = fs::temp_directory_path() / "gloop_etc1_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  // 8x8: opaque orange, half-clear blue, a clear block, and a soft white edge.
  RgbaImage img(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint8_t* p = img.at(x, y);
      if (y < 4 && x < 4) p[0] = 240, p[1] = 140, p[2] = 20, p[3] = 255;
      if (y < 4 && x >= 4) p[0] = 40, p[1] = 90, p[2] = 250, p[3] = 128;
      if (y >= 4 && x < 4) p[0] = 40, p[1] = 90, p[2] = 250, p[3] = 0;
      if (y >= 4 && x >= 4) p[0] = 255, p[1] = 255, p[2] = 255, p[3] = static_cast<std::uint8_t>(x * 36 - 36);
    }
  gloop::atlas::writeEtc1Page(dir / "page.etc1", img);
  const std::string bytes = fileBytes(dir / "page.etc1");
  ASSERT_EQ(bytes.size(), 12u + 8u * 8u);
  EXPECT_EQ(bytes.substr(0, 4), "GET1");
  EXPECT_EQ(std::vector<int>(bytes.begin() + 4, bytes.begin() + 12),
            (std::vector<int>{8, 0, 0, 0, 8, 0, 0, 0}));
  std::vector<etc1_byte> rgb(8 * 16 * 3);
  ASSERT_EQ(
      etc1_decode_image(reinterpret_cast<const etc1_byte*>(bytes.data() + 12), rgb.data(), 8, 16, 3, 8 * 3),
      0);
  int worst = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t* want = img.at(x, y);
      const etc1_byte* colour = &rgb[static_cast<std::size_t>(y * 8 + x) * 3];
      const etc1_byte* alpha = &rgb[static_cast<std::size_t>((y + 8) * 8 + x) * 3];
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(colour[c] - want[c]));
      worst = std::max(worst, std::abs(alpha[1] - want[3]));
      if (x < 4 && y >= 4) {
        EXPECT_EQ(alpha[1], 0) << "clear pixel " << x << "," << y;
      }
    }
  EXPECT_LE(worst, 12) << worst << ": ETC1 strays this far from the page";

  // Through the packer: named in atlas.json, gone when no longer asked for.
  gloop::atlas::writePng(dir / "img.png", img);
  gloop::atlas::AtlasOptions options;
  options.pixelsPerUnit = 8;
  options.outDir = dir / "out";
  options.premultiplied = true;
  options.etc1 = true;
  auto json = gloop::atlas::buildAtlas({{"img", dir / "img.png", 1, 1}}, options);
  ASSERT_EQ(json["pages"].size(), 1u);
  EXPECT_EQ(json["pages"][0]["etc1"], "atlas.etc1");
  EXPECT_FALSE(json["pages"][0].contains("s3tc"));
  const int w = json["pages"][0]["w"], h = json["pages"][0]["h"];
  EXPECT_EQ(fileBytes(options.outDir / "atlas.etc1").size(), 12u + static_cast<std::size_t>(w * h));
  options.etc1 = false;
  json = gloop::atlas::buildAtlas({{"img", dir / "img.png", 1, 1}}, options);
  EXPECT_FALSE(json["pages"][0].contains("etc1"));
  EXPECT_FALSE(fs::exists(options.outDir / "atlas.etc1"));
}

// A clear block beside a visible pixel keeps its (bled) colour, which filtering
// at the edge reads; one that nothing visible reaches is written black.
TEST(PageFormats, Etc1KeepsColourOnlyWhereFilteringReadsIt) {
  RgbaImage img(12, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x) {
      std::uint8_t* p = img.at(x, y);
      p[0] = 250, p[1] = 250, p[2] = 0, p[3] = x < 4 ? 255 : 0;
    }
  const auto path = fs::temp_directory_path() / "gloop_etc1_clear.etc1";
  gloop::atlas::writeEtc1Page(path, img);
  const std::string bytes = fileBytes(path);
  std::vector<etc1_byte> rgb(12 * 8 * 3);
  ASSERT_EQ(
      etc1_decode_image(reinterpret_cast<const etc1_byte*>(bytes.data() + 12), rgb.data(), 12, 8, 3, 12 * 3),
      0);
  EXPECT_NEAR(rgb[(1 * 12 + 5) * 3], 250, 12) << "the block beside the visible one";
  EXPECT_EQ(std::vector<int>(rgb.begin() + (1 * 12 + 9) * 3, rgb.begin() + (1 * 12 + 10) * 3),
            (std::vector<int>{0, 0, 0}))
      << "the block nothing visible reaches";
}

TEST(PageFormats, Etc1NeedsSidesInWholeBlocks) {
  const auto path = fs::temp_directory_path() / "gloop_odd.etc1";
  try {
    gloop::atlas::writeEtc1Page(path, RgbaImage(8, 6));
    FAIL() << "an 8x6 page was written as ETC1";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("gloop_odd.etc1"), std::string::npos) << e.what();
  }
}

}  // namespace
