/*
 * Checks how atlas text becomes texture rectangles and world sizes, and how faults are reported.
 * One well-formed document is parsed and its images are looked up by name; a table of faulty ones
 * runs through a parameterized test that expects a std::runtime_error naming both the file and the
 * fault. The last test expects the path in the error when the file does not exist.
 */
#include "platform/render/atlas.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace gloop {
namespace {

// "dot" has no "units", so at 150 pixels per unit it measures 30 / 150 = 0.2 by 60 / 150 = 0.4.
const char* kGood = R"({"pixelsPerUnit": 150, "padding": 2,
  "pages": [{"file": "atlas.png", "w": 512, "h": 256}],
  "images": {"bowl": {"page": 0, "x": 2, "y": 4, "w": 300, "h": 150, "units": [2, 1]},
             "dot": {"page": 0, "x": 310, "y": 0, "w": 30, "h": 60}}})";

TEST(Atlas, ReadsImagesAsTextureRectangles) {
  Atlas a = Atlas::parse(kGood, "atlas.json");
  ASSERT_EQ(a.pages().size(), 1u);
  const AtlasImage* bowl = a.find("bowl");
  ASSERT_NE(bowl, nullptr);
  EXPECT_FLOAT_EQ(bowl->u0, 2.0f / 512);
  EXPECT_FLOAT_EQ(bowl->v0, 4.0f / 256);
  // The far edge is (x + w) / page width, here (2 + 300) / 512; "padding" does not shrink the
  // rectangle.
  EXPECT_FLOAT_EQ(bowl->u1, 302.0f / 512);
  EXPECT_FLOAT_EQ(bowl->v1, 154.0f / 256);
  EXPECT_EQ(bowl->units, (Vec2{2, 1}));
  // Without "units" the size follows the atlas' pixels per unit.
  EXPECT_EQ(a.find("dot")->units, (Vec2{0.2, 0.4}));
  // Lookup is case-sensitive, and an unknown name gives null rather than an exception.
  EXPECT_EQ(a.find("Bowl"), nullptr);
}

struct Broken {
  const char* json;
  // A fragment the message must contain, not its whole text.
  const char* mentions;
};

class AtlasErrors : public ::testing::TestWithParam<Broken> {};

TEST_P(AtlasErrors, NameTheFileAndTheFault) {
  try {
    Atlas::parse(GetParam().json, "build/assets/atlas.json");
    FAIL() << "accepted " << GetParam().json;
  } catch (const std::runtime_error& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("build/assets/atlas.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(GetParam().mentions), std::string::npos) << msg;
  }
}

// The first cup reaches x = 2 + 4 = 6 on a page 4 wide; the second asks for page 1 where the only
// page is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasErrors,
    ::testing::Values(Broken{"{", "not JSON"}, Broken{R"({"images": {}})", "pages"},
                      Broken{R"({"pages": [{"file": "../secret.png", "w": 4, "h": 4}], "images": {}})",
                             "secret.png"},
                      Broken{R"({"pages": [{"file": "a.png", "w": 4, "h": 4}],
                   "images": {"cup": {"page": 0, "x": 2, "y": 0, "w": 4, "h": 4}}})",
                             "\"cup\": rectangle lies outside"},
                      Broken{R"({"pages": [{"file": "a.png", "w": 4, "h": 4}],
                   "images": {"cup": {"page": 1, "x": 0, "y": 0, "w": 1, "h": 1}}})",
                             "no page 1"},
                      Broken{R"({"pages": [{"file": "a.png", "w": 4, "h": 4}],
                   "images": {"cup": {"page": 0, "x": 0, "y": 0, "w": 1}}})",
                             "\"h\" must be an integer"}));

TEST(Atlas, MissingFileIsNamed) {
  try {
    Atlas::load("/nonexistent/atlas.json");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/atlas.json"), std::string::npos);
  }
}

}  // namespace
}  // namespace gloop
