// The page's atlas pages: premultiplied PNG (the browser uploads them as they
// are) and DXT5 beside them for compressed textures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/atlas/atlas_packer.h"
#include "tools/atlas/dxt_page.h"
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

}  // namespace
