// The desktop's LZ4 atlas pages: a damaged or missing page is refused with the
// file named, and a short file never makes us allocate the page it claims.
#include "platform/render/lz4_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace gloop {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes header(std::uint32_t w, std::uint32_t h) {
  Bytes b = {'G', 'L', 'Z', '4'};
  for (std::uint32_t v : {w, h})
    for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>(v >> s));
  return b;
}

// A 2 x 2 page as one LZ4 block of 16 literal bytes.
Bytes twoByTwo() {
  Bytes b = header(2, 2);
  b.insert(b.end(), {0xF0, 1});
  for (std::uint8_t i = 0; i < 16; ++i) b.push_back(i);
  return b;
}

std::string refusal(const Bytes& bytes) {
  try {
    decodeLz4Page(bytes, "atlas-2.lz4");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(accepted)";
}

#if !defined(__EMSCRIPTEN__)
TEST(Lz4Page, DecodesAWholePage) {
  Image img = decodeLz4Page(twoByTwo(), "atlas-2.lz4");
  ASSERT_EQ(img.w, 2);
  ASSERT_EQ(img.h, 2);
  ASSERT_EQ(img.rgba.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(img.rgba[i], i);
}

TEST(Lz4Page, DamagedPagesAreRefusedNamingTheFile) {
  Bytes cut = twoByTwo();
  cut.erase(cut.end() - 5, cut.end());
  Bytes wrongMagic = twoByTwo();
  wrongMagic[3] = '5';
  Bytes behindStart = header(2, 2);
  behindStart.insert(behindStart.end(), {0x1F, 0x41, 0xFF, 0xFF, 0x00});
  Bytes hugeClaim = header(16384, 16384);
  hugeClaim.push_back(0);
  const struct {
    const char* what;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"empty file", {}, "not an LZ4 atlas page"},
      {"wrong magic", wrongMagic, "not an LZ4 atlas page"},
      {"zero width", header(0, 4), "bad page size"},
      {"wider than any page", header(20000, 4), "bad page size"},
      {"block cut short", cut, "damaged LZ4 data"},
      {"match before the start", behindStart, "damaged LZ4 data"},
      {"a gigabyte claimed by 13 bytes", hugeClaim, "too short for its size"},
  };
  for (const auto& c : cases) {
    const std::string e = refusal(c.bytes);
    EXPECT_NE(e.find("atlas-2.lz4"), std::string::npos) << c.what << ": " << e;
    EXPECT_NE(e.find(c.reason), std::string::npos) << c.what << ": " << e;
  }
}

TEST(Lz4Page, MissingFileIsNamed) {
  try {
    loadLz4Page("/nonexistent/atlas-9.lz4");
    FAIL() << "a missing page was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/atlas-9.lz4"), std::string::npos) << e.what();
  }
}
#endif

}  // namespace
}  // namespace gloop
