// atlas.json is read in one pass: what a JSON object means holds all the same
// (key order free, the last of a key given twice counts, keys no one reads are
// passed over however deep), and faults are found in the images' name order.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/render/atlas.h"

namespace gloop {
namespace {

const std::string kPage = R"({"file": "a.png", "w": 100, "h": 50})";

std::string errorOf(const std::string& json) {
  try {
    Atlas::parse(json, "atlas.json");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(AtlasReading, KeysMeanWhatTheyMeanInAnyJsonObject) {
  // Images before pages, junk keys with nested values everywhere, names given twice.
  const std::string json = R"({"junk": {"images": [1, {"pages": 2}]},
    "images": {"cup": {"page": 0, "x": 1, "y": 1, "w": 5, "h": 5},
               "bowl": {"x": 0, "note": {"x": [9, {"y": 9}]}, "page": 0, "y": 0, "w": 20, "h": 10,
                        "units": [1, 2], "x": 10, "units": [3.5, 4]},
               "cup": {"page": 0, "x": 0, "y": 0, "w": 50, "h": 25, "extra": [[], {}]}},
    "pages": [)" + kPage + R"(], "pixelsPerUnit": 25})";
  Atlas a = Atlas::parse(json, "atlas.json");
  ASSERT_EQ(a.imageCount(), 2u);
  const AtlasImage* bowl = a.find("bowl");
  ASSERT_NE(bowl, nullptr);
  EXPECT_FLOAT_EQ(bowl->u0, 0.1f);  // the second "x"
  EXPECT_FLOAT_EQ(bowl->u1, 0.3f);
  EXPECT_EQ(bowl->units, (Vec2{3.5, 4}));  // the second "units"
  const AtlasImage* cup = a.find("cup");   // the second "cup"
  ASSERT_NE(cup, nullptr);
  EXPECT_FLOAT_EQ(cup->u1, 0.5f);
  EXPECT_EQ(cup->units, (Vec2{2, 1}));
  // "images" given twice: the second list is the atlas's.
  Atlas twice = Atlas::parse(R"({"pages": [)" + kPage +
                                 R"(], "images": {"old": {"page": 0, "x": 0, "y": 0, "w": 1, "h": 1}},
                                 "images": {"new": {"page": 0, "x": 0, "y": 0, "w": 1, "h": 1}}})",
                             "atlas.json");
  EXPECT_EQ(twice.find("old"), nullptr);
  EXPECT_NE(twice.find("new"), nullptr);
}

TEST(AtlasReading, FaultsAreTheFirstInNameOrderAndNameTheirPlace) {
  const std::string pages = R"("pages": [)" + kPage + "]";
  const std::string good = R"({"page": 0, "x": 0, "y": 0, "w": 1, "h": 1)";
  struct Case {
    std::string images, says;
  };
  for (const Case& c : {
           Case{R"("zebra": {"page": 0}, "apple": [1, 2])", "image \"apple\": must be an object"},
           Case{R"("b": {"page": 0, "x": 0, "y": 0, "w": 1, "h": 1.0}, "a": )" + good + R"(, "units": 5})",
                "image \"a\": \"units\" must be [w, h]"},
           Case{R"("a": )" + good + R"(, "units": [1, [2]]})", "image \"a\": \"units\" must be [w, h]"},
           Case{R"("a": )" + good + R"(, "units": [1, 2, 3]})", "image \"a\": \"units\" must be [w, h]"},
           Case{R"("a": )" + good + R"(, "units": [1, "2"]})", "image \"a\": \"units\" must be [w, h]"},
           Case{R"("a": {"page": 0, "x": {"n": 1}, "y": 0, "w": 1, "h": 1})",
                "image \"a\": \"x\" must be an integer that fits in an int"},
           Case{R"("a": {"page": 0, "x": 0, "y": 0, "w": 1, "h": 1, "w": "1"})",
                "image \"a\": \"w\" must be an integer that fits in an int"},
           Case{R"("a": {"page": 0, "x": 0, "y": 0, "w": 1, "h": 1}, "a": null)",
                "image \"a\": must be an object"},
       }) {
    EXPECT_EQ(errorOf("{" + pages + R"(, "images": {)" + c.images + "}}"), "atlas.json: " + c.says)
        << c.images;
  }
  EXPECT_EQ(errorOf("{" + pages + R"(, "images": [])" + "}"),
            "atlas.json: needs \"pages\" (a list) and \"images\" (an object)");
  EXPECT_EQ(errorOf(R"([{"pages": [], "images": {}}])"),
            "atlas.json: needs \"pages\" (a list) and \"images\" (an object)");
  EXPECT_EQ(
      errorOf("{" + pages + R"(, "images": {"a": )" + good + "}"),
      "atlas.json: not JSON: [json.exception.parse_error.101] parse error at line 1, column 110: syntax "
      "error while parsing object - unexpected end of input; expected '}'");
}

}  // namespace
}  // namespace gloop
