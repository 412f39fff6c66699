// The asset manifest: the shape the build writes is read in one pass; every other
// shape the format allows reads the same, and a broken one names the file.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/assets.h"

namespace gloop {
namespace {

// What a scene's checks ask of the catalog, for the names used below.
std::string answers(const AssetCatalog& c) {
  std::string out;
  for (const char* n : {"bowl", "cup", "pop", "song", "zz"}) {
    auto size = c.imageSize(n);
    out += std::string(n) + ":" + (size ? std::to_string(size->x) + "x" + std::to_string(size->y) : "-") +
           (c.hasSound(n) ? " sound " + c.soundClass(n) : "") + "; ";
  }
  return out;
}

TEST(AssetCatalog, EveryShapeOfTheManifestReadsAlike) {
  const std::string built = R"({"classes": {"pop": "effect", "song": "music"},
    "images": {"bowl": {"units": [2, 1.5]}, "cup": {"units": [0.5, 3]}}, "sounds": ["pop", "song"]})";
  const std::string want =
      "bowl:2.000000x1.500000; cup:0.500000x3.000000; pop:- sound effect; "
      "song:- sound music; zz:-; ";
  EXPECT_EQ(answers(AssetCatalog::parse(built, "manifest.json")), want);
  for (const std::string& other : {
           // images as a list, sounds as an object, keys in another order, a key no one reads
           std::string(R"({"sounds": {"song": 1, "pop": {}}, "version": 2, "classes": {"pop": "effect",
             "song": "music"}, "images": [{"name": "cup", "units": [0.5, 3]}, {"name": "bowl", "units": [2, 1.5]}]})"),
           // a name given twice: the last counts
           std::string(R"({"classes": {"pop": "voice", "pop": "effect", "song": "music"},
             "images": {"bowl": {"units": [9, 9]}, "cup": {"units": [0.5, 3]}, "bowl": {"units": [2, 1.5]}},
             "sounds": ["pop", "song", "pop"]})"),
       })
    EXPECT_EQ(answers(AssetCatalog::parse(other, "manifest.json")), want) << other;
  // Without units an image is one unit square.
  EXPECT_EQ(answers(AssetCatalog::parse(R"({"images": {"bowl": {}, "cup": "x"}, "sounds": []})", "m.json")),
            "bowl:1.000000x1.000000; cup:1.000000x1.000000; pop:-; song:-; zz:-; ");
}

TEST(AssetCatalog, ABrokenManifestNamesTheFileAndTheFault) {
  struct Case {
    std::string json, says;
  };
  for (const Case& c : {
           Case{R"({"images": {}, "sounds": [])", "parse error"},
           Case{R"({"images": {}})", "'sounds' not found"},
           Case{R"({"images": {"bowl": {"units": [2, "1"]}}, "sounds": []})", "type must be number"},
           Case{R"({"images": {}, "sounds": [3]})", "cannot use at() with number"},
           Case{R"({"classes": {"pop": 1}, "images": {}, "sounds": []})", "type must be string"},
       }) {
    try {
      AssetCatalog::parse(c.json, "build/manifest.json");
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const std::runtime_error& e) {
      const std::string msg = e.what();
      EXPECT_EQ(msg.rfind("build/manifest.json: asset manifest is malformed: ", 0), 0u) << msg;
      EXPECT_NE(msg.find(c.says), std::string::npos) << msg;
    }
  }
}

}  // namespace
}  // namespace gloop
