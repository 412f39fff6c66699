// The scenes folder: every NAME.json is a scene by its name, whatever else lies
// there is passed over, and a broken or incomplete build list names build.json.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/scene_library.h"

namespace gloop {
namespace {

// The fixture builds `dir` in a member initialiser, when the running case's name is already known,
// so two cases of one process and the same case in two processes get different paths. SetUp leaves
// the folder empty: a case has no build.json until it writes one.
struct SceneFolder : ::testing::Test {
  // Each case its own folder: ctest runs the cases side by side.
  std::string dir = (std::filesystem::path(::testing::TempDir()) /
                     ("scene_folder_" + std::to_string(getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                        .string();
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary, so it closes at the end of the statement and the text is on disk
  // before the library reads the folder.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
  // Turns the outcome into a string to compare: the message of a runtime_error, or "(accepted)"
  // when nothing is thrown. An exception of another kind escapes and fails the case.
  std::string errorOf() {
    try {
      SceneLibrary::fromFolder(dir);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "(accepted)";
  }
};

TEST_F(SceneFolder, EveryJsonFileIsASceneByItsName) {
  write("build.json", R"(["menu", "a.b"])");
  write("menu.json", "{\"objects\": []}");
  write("a.b.json", "{}");
  write("process.json", "{\"p\": 1}");
  // Near misses of NAME.json: another extension, no name before the dot, something after the
  // extension, no dot at all.
  for (const char* other : {"notes.txt", ".json", "menu.json.bak", "json"}) write(other, "x");
  std::filesystem::create_directories(dir + "/sub");
  write("sub/inner.json", "{}");
  // With a trailing slash the reported source must still have a single one before menu.json.
  for (const std::string& folder : {dir, dir + "/"}) {
    SceneLibrary lib = SceneLibrary::fromFolder(folder);
    EXPECT_EQ(lib.buildList(), (std::vector<std::string>{"menu", "a.b"}));
    ASSERT_NE(lib.text("menu"), nullptr);
    EXPECT_EQ(*lib.text("menu"), "{\"objects\": []}");
    EXPECT_EQ(lib.source("menu"), dir + "/menu.json");
    EXPECT_EQ(*lib.text("process"), "{\"p\": 1}");
    EXPECT_TRUE(lib.has("a.b"));
    for (const char* not_a_scene : {"build", "notes", "", ".json", "menu.json", "json", "inner", "sub"})
      EXPECT_FALSE(lib.has(not_a_scene)) << not_a_scene;
  }
}

TEST_F(SceneFolder, ABuildListThatCannotBePlayedNamesBuildJson) {
  const std::string build = dir + "/build.json";
  EXPECT_EQ(errorOf(), build + ": cannot be read");
  // With menu.json present, "gone" is the only listed scene without a file.
  write("menu.json", "{}");
  struct Case {
    std::string list, says;
  };
  for (const Case& c : {
           Case{"[\"menu\", \"gone\"]", build + ": lists \"gone\" but gone.json is missing"},
           Case{"[]", build + ": must be a non-empty list of scene names"},
           Case{"[\"menu\", 3]", build + ": every entry must be a scene name"},
           Case{"[\"menu\"", build + ": not valid JSON: "},
       }) {
    write("build.json", c.list);
    // rfind from position 0 finds only a prefix, so whatever the JSON parser adds after "not valid
    // JSON: " is left open.
    EXPECT_EQ(errorOf().rfind(c.says, 0), 0u) << c.list << ": " << errorOf();
  }
  // Comments are allowed in the build list, as in the scenes.
  write("build.json", "[\"menu\" /* first */]");
  EXPECT_EQ(errorOf(), "(accepted)");
}

}  // namespace
}  // namespace gloop
