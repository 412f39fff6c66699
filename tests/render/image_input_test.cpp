// Damaged atlas pages: refused with the file named, never a crash, and never
// gigabytes spent on what a header claims.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/image.h"

namespace gloop {
namespace {

using Bytes = std::vector<std::uint8_t>;

void chunk(Bytes& b, const char* type, const Bytes& body) {
  const auto n = static_cast<std::uint32_t>(body.size());
  b.insert(b.end(), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                     static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
  b.insert(b.end(), type, type + 4);
  b.insert(b.end(), body.begin(), body.end());
  b.insert(b.end(), {0, 0, 0, 0});  // stb_image does not check the CRC
}

// A PNG of w x h RGBA pixels whose IDAT holds `data`.
Bytes png(std::uint32_t w, std::uint32_t h, const Bytes& data) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes ihdr;
  for (std::uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<std::uint8_t>(v >> s));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk(b, "IHDR", ihdr);
  chunk(b, "IDAT", data);
  chunk(b, "IEND", {});
  return b;
}

// stb_image keeps its last failure reason per thread; the desktop decodes each
// page on a thread of its own, where no earlier failure left one.
std::string errorOnAFreshThread(const Bytes& bytes, bool fromFile) {
  std::string what = "(accepted)";
  std::thread([&] {
    try {
      if (fromFile) {
        const auto path = std::filesystem::temp_directory_path() / "gloop-damaged-page.png";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        loadPremultipliedPng(path.string());
      } else {
        decodePremultipliedPng(bytes, "atlas-1.png");
      }
    } catch (const std::runtime_error& e) {
      what = e.what();
    }
  }).join();
  return what;
}

TEST(DamagedPage, AFailureStbImageGivesNoReasonForIsStillNamed) {
  // A zlib stream whose first block has the reserved type 3.
  const Bytes page = png(1, 1, {0x78, 0x01, 0x07});
  EXPECT_EQ(errorOnAFreshThread(page, false), "cannot read the image atlas-1.png: damaged PNG data");
  const std::string fromFile = errorOnAFreshThread(page, true);
  EXPECT_NE(fromFile.find("gloop-damaged-page.png: damaged PNG data"), std::string::npos) << fromFile;
}

TEST(DamagedPage, HeadersClaimingHugeSizesAreRefusedBeforeDecoding) {
  Bytes claimsTooMuch = png(1, 1, {0x78, 0x01});
  claimsTooMuch[8 + 25 + 3] = 0xF0;  // the IDAT length's lowest byte: 240 bytes that are not there
  claimsTooMuch[8 + 25 + 0] = 0x7F;  // and its highest: about 2 GB
  EXPECT_NE(errorOnAFreshThread(claimsTooMuch, false).find("its chunk at byte 33 claims 2130706672 bytes"),
            std::string::npos);
  EXPECT_EQ(errorOnAFreshThread(png(9000, 100, {0x78, 0x01}), false),
            "cannot read the image atlas-1.png: 9000x100 pixels, more than 8192 on a side");
}

TEST(DamagedPage, AnEmptyDataChunkIsSkipped) {
  Image img;
  img.w = 2;
  img.h = 1;
  img.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  Bytes good = encodePng(img);
  // An empty IDAT right after IHDR (8 + 25 bytes), which holds nothing.
  Bytes withEmpty(good.begin(), good.begin() + 33);
  chunk(withEmpty, "IDAT", {});
  withEmpty.insert(withEmpty.end(), good.begin() + 33, good.end());
  Image back = decodePremultipliedPng(withEmpty, "page.png");
  EXPECT_EQ(back.w, 2);
  EXPECT_EQ(back.pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(back.pixel(1, 0), 0x00008080u);
}

}  // namespace
}  // namespace gloop
