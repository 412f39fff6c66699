// An image of one value throughout (the dialogs' dim) is packed as one texel
// stretched over its units: every texel a filtered sample of it reads must hold
// that value, on plain pages and on block-compressed ones (whose 4x4 blocks the
// sample's texels lie in must be flat too). One differing pixel keeps an image whole.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/atlas/atlas_packer.h"
#include "tools/atlas/dxt_page.h"
#include "tools/atlas/etc_page.h"
#include "tools/atlas/rgba_image.h"

namespace {

namespace fs = std::filesystem;
using gloop::atlas::RgbaImage;
using Pixel = std::array<std::uint8_t, 4>;

constexpr Pixel kTint = {43, 19, 64, 140};

RgbaImage filled(int w, int h, Pixel value) {
  RgbaImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::copy(value.begin(), value.end(), image.at(x, y));
  return image;
}

Pixel pixelAt(const RgbaImage& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return {p[0], p[1], p[2], p[3]};
}

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Box {
  int x0, y0, x1, y1;  // inclusive texels
};

// The texels bilinear samples anywhere over the image's rectangle [x, x+w] read:
// for a coordinate s (in texels) they are floor(s - 0.5) and the one after.
Box sampledTexels(const nlohmann::json& entry) {
  const int x = entry["x"], y = entry["y"], w = entry["w"], h = entry["h"];
  return {x - 1, y - 1, x + w, y + h};
}

struct Case {
  const char* name;
  bool premultiplied, s3tc, etc1;
};

TEST(FlatImages, PackAsOneTexelThatEverySampleReadsExactly) {
  // Neighbours of four widths put the tint at each offset from the 4x4 block grid.
  for (const Case& c : {Case{"plain", false, false, false}, Case{"premultiplied", true, false, false},
                        Case{"dxt5", true, true, false}, Case{"etc1", true, false, true}})
    for (int busyWide = 21; busyWide <= 24; ++busyWide) {
      SCOPED_TRACE(std::string(c.name) + ", neighbour " + std::to_string(busyWide) + " px wide");
      const auto dir = fs::temp_directory_path() / (std::string("gloop_flat_images_") + c.name);
      fs::remove_all(dir);
      fs::create_directories(dir);
      // The tint, the same tint with one pixel a step off, and a busy neighbour
      // whose blocks must not bleed into the tint's.
      RgbaImage almost = filled(40, 20, kTint);
      almost.at(17, 9)[3] = static_cast<std::uint8_t>(kTint[3] + 1);
      RgbaImage busy(busyWide, 24);
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < busyWide; ++x) {
          std::uint8_t* p = busy.at(x, y);
          p[0] = static_cast<std::uint8_t>(x * 10), p[1] = static_cast<std::uint8_t>(y * 10), p[2] = 200,
          p[3] = static_cast<std::uint8_t>((x + y) % 2 ? 255 : 90);
        }
      gloop::atlas::writePng(dir / "tint.png", filled(40, 20, kTint));
      gloop::atlas::writePng(dir / "almost.png", almost);
      gloop::atlas::writePng(dir / "busy.png", busy);
      gloop::atlas::AtlasOptions options;
      options.pixelsPerUnit = 10;
      options.outDir = dir / "out";
      options.premultiplied = c.premultiplied;
      options.s3tc = c.s3tc;
      options.etc1 = c.etc1;
      const auto json = gloop::atlas::buildAtlas({{"busy", dir / "busy.png", busyWide / 10.0, 2.4},
                                                  {"tint", dir / "tint.png", 4, 2},
                                                  {"almost", dir / "almost.png", 4, 2}},
                                                 options);

      const auto& tint = json["images"]["tint"];
      EXPECT_EQ(tint["w"], 1);
      EXPECT_EQ(tint["h"], 1);
      EXPECT_EQ(tint["units"], nlohmann::json({4.0, 2.0})) << "drawn the size it was";
      const auto& near = json["images"]["almost"];
      EXPECT_EQ(near["w"], 40);
      EXPECT_EQ(near["h"], 20);

      const RgbaImage page = gloop::atlas::readPng(options.outDir / "atlas.png");
      const Pixel want =
          c.premultiplied ? pixelAt(gloop::atlas::premultiplied(filled(1, 1, kTint)), 0, 0) : kTint;
      const Box texels = sampledTexels(tint);
      ASSERT_GE(texels.x0, 0);
      ASSERT_GE(texels.y0, 0);
      for (int y = texels.y0; y <= texels.y1; ++y)
        for (int x = texels.x0; x <= texels.x1; ++x) EXPECT_EQ(pixelAt(page, x, y), want) << x << "," << y;
      // The nearly flat image keeps its odd pixel where it was.
      const int nx = near["x"], ny = near["y"];
      EXPECT_EQ(page.at(nx + 17, ny + 9)[3], kTint[3] + 1);
      EXPECT_EQ(page.at(nx + 16, ny + 9)[3], kTint[3]);

      // Compressed, each block a sample reads is the block a flat page of the tint gets.
      auto expectFlatBlocks = [&](const fs::path& file, std::size_t blockBytes, int planes,
                                  void (*write)(const fs::path&, const RgbaImage&)) {
        write(dir / "flat.page", filled(4, 4, kTint));
        const std::string flat = fileBytes(dir / "flat.page"), got = fileBytes(file);
        const std::size_t across = static_cast<std::size_t>(page.width / 4);
        for (int plane = 0; plane < planes; ++plane)
          for (int y = texels.y0; y <= texels.y1; ++y)
            for (int x = texels.x0; x <= texels.x1; ++x) {
              const std::size_t block = static_cast<std::size_t>(plane * page.height / 4 + y / 4) * across +
                                        static_cast<std::size_t>(x / 4);
              EXPECT_EQ(got.substr(12 + block * blockBytes, blockBytes),
                        flat.substr(12 + static_cast<std::size_t>(plane) * blockBytes, blockBytes))
                  << "plane " << plane << ", texel " << x << "," << y;
            }
      };
      if (c.s3tc) expectFlatBlocks(options.outDir / "atlas.dxt5", 16, 1, gloop::atlas::writeDxt5Page);
      if (c.etc1) expectFlatBlocks(options.outDir / "atlas.etc1", 8, 2, gloop::atlas::writeEtc1Page);
    }
}

}  // namespace
