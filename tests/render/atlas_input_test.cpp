// Numbers in atlas.json past what an int holds: refused, never wrapped or cut.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/render/atlas.h"

namespace gloop {
namespace {

// Wraps one image, named "a", in a whole atlas document and returns the message of the parse
// error. `top` is pasted straight after the opening brace, so a non-empty value has to bring its
// own trailing comma. An exception other than std::runtime_error escapes and fails the test.
std::string errorOf(const std::string& pages, const std::string& image, const std::string& top = "") {
  try {
    Atlas::parse("{" + top + "\"pages\": [" + pages + "], \"images\": {\"a\": " + image + "}}", "atlas.json");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(AtlasNumbers, OutOfRangeValuesAreRefused) {
  const std::string page = R"({"file": "atlas.png", "w": 2048, "h": 2048})";
  struct Case {
    std::string pages, image, top, says;
  };
  const std::string outside = "atlas.json: image \"a\": rectangle lies outside its page";
  const std::string notInt = "must be an integer that fits in an int";
  // Cut to 32 bits, several of these would look valid: 4294967297 and -4294967295 both become 1,
  // and 4294969344 becomes 2048. That is why each case names the refusal it expects.
  for (const Case& c : {
           // x + w past INT_MAX wraps negative and would pass a plain sum.
           Case{page, R"({"page": 0, "x": 2147483000, "y": 0, "w": 1000, "h": 1})", "", outside},
           Case{page, R"({"page": 0, "x": 0, "y": 2147483647, "w": 1, "h": 1})", "", outside},
           Case{page, R"({"page": 0, "x": 4294967297, "y": 0, "w": 1, "h": 1})", "", "\"x\" " + notInt},
           Case{page, R"({"page": 0, "x": 0, "y": 0, "w": 1, "h": -4294967295})", "", "\"h\" " + notInt},
           Case{page, R"({"page": 18446744073709551615, "x": 0, "y": 0, "w": 1, "h": 1})", "",
                "\"page\" " + notInt},
           Case{R"({"file": "atlas.png", "w": 4294969344, "h": 2048})",
                R"({"page": 0, "x": 0, "y": 0, "w": 1, "h": 1})", "", "page 0: \"w\" " + notInt},
           Case{page, R"({"page": 0, "x": 0, "y": 0, "w": 1, "h": 1})", R"("pixelsPerUnit": "many", )",
                "\"pixelsPerUnit\" must be a number"},
       }) {
    const std::string e = errorOf(c.pages, c.image, c.top);
    EXPECT_NE(e.find(c.says), std::string::npos) << c.image << "\n" << e;
  }
  // The last pixel is still inside: 2047 + 1 equals the page size of 2048, and touching the edge
  // is allowed.
  EXPECT_EQ(errorOf(page, R"({"page": 0, "x": 2047, "y": 2047, "w": 1, "h": 1})"), "(accepted)");
}

}  // namespace
}  // namespace gloop
