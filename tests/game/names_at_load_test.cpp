// A shipped scene with one of its names misspelt fails to load, naming the
// file, the object whose script reaches the name, and the name: the pouring
// cases, the exit dialog, the drags, and the names counted from a table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

std::string sceneText(const std::string& name) {
  std::ifstream in(std::string(GLOOP_SOURCE_DIR) + "/assets/scenes/" + name + ".json");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The scene's first object named `name` gets a typo.
std::string misspelt(std::string text, const std::string& name) {
  std::string key = "\"name\": \"" + name + "\"";
  size_t at = text.find(key);
  if (at == std::string::npos) throw std::runtime_error("no object \"" + name + "\" to misspell");
  return text.replace(at, key.size(), "\"name\": \"" + name + "q\"");
}

// Loads `text` as scene `name`; the failure, or "" when it loaded.
std::string load(const std::string& name, const std::string& text) {
  EngineFixture f;
  f.addScene(std::string(kProcessScene), sceneText("process"));
  f.addScene(name, text);
  f.boot(name);
  return f.engine->failed() ? f.engine->failure() : "";
}

struct Typo {
  const char* kind;
  const char* scene;
  const char* name;  // misspelt
  const char* expected;
};

TEST(NamesAtLoad, AMisspeltNameInAShippedSceneFailsItsLoad) {
  const Typo typos[] = {
      {"clear-glue pour case", "clearglue", "AirFreshnerCap",
       "clearglue.json: object \"Box\": clearpouring reaches an object \"AirFreshnerCap\" that the scene "
       "does not "
       "have (it goes with \"AirFreshner\")"},
      {"coconut pour case", "coconutslim", "saltpartical",
       "coconutslim.json: object \"Box\": CoconutPouring reaches an object \"saltpartical\" that the scene "
       "does not "
       "have (it goes with \"Salt\")"},
      {"detergent pour case", "detergentslim", "GlueCap",
       "detergentslim.json: object \"Box\": detergentpouring reaches an object \"GlueCap\" that the scene "
       "does not "
       "have (it goes with \"GlueBottel\")"},
      {"floor pour case", "floorslim", "wcap",
       "floorslim.json: object \"Box\": FloorslimPouring reaches an object \"wcap\" that the scene does not "
       "have "
       "(it goes with \"water\")"},
      {"the box a pour case enters by", "floorslim", "waterlayer",
       "floorslim.json: object \"Box\": FloorslimPouring reaches an object \"waterlayer\" that the scene "
       "does not "
       "have (it goes with \"water\")"},
      {"a sound of the drag the manager adds", "floorslim", "touch",
       "floorslim.json: object \"FloorSlime\": floorslim reaches an object \"touch\" that the scene does not "
       "have"},
      {"the other sound, in a recipe with the other drag", "clearglue", "click",
       "clearglue.json: object \"ClearGlue\": clearglue reaches an object \"click\" that the scene does not "
       "have"},
      {"a decoration's look, named in the scene file for its spot and its drag", "finalscene", "3",
       "finalscene.json: object \"03\": refers to an object \"3\" that the scene does not have"},
      {"a spot's praise", "finalscene", "goodwork",
       "finalscene.json: object \"04\": refers to an object \"goodwork\" that the scene does not have"},
      {"a mould counted from the table", "moulding", "05",
       "moulding.json: object \"Box\": SlimPouring reaches an object \"05\" that the scene does not have"},
      {"a shaped slime counted from the table", "moulding", "44",
       "moulding.json: object \"Box\": SlimPouring reaches an object \"44\" that the scene does not have"},
      {"a mixing bowl's colour layer", "mixing", "b2",
       "mixing.json: object \"Mixing\": mixing reaches an object \"b2\" that the scene does not have"},
      {"a bottle's open look, used only when it is tapped 10 s in", "detergentslim", "AirFreshneropen",
       "detergentslim.json: object \"DetergentSlim\": detergentslim reaches an object \"AirFreshneropen\" "
       "that "
       "the scene does not have"},
      {"a level button's lock, a child of its own", "selection", "lock",
       "selection.json: object \"Floor\": butonlogic needs a child \"lock\", which it does not have"},
      {"a level button", "selection", "Coconut",
       "selection.json: object \"Selection\": selection reaches an object \"Coconut\" that the scene does "
       "not "
       "have"},
  };
  for (const Typo& t : typos) {
    SCOPED_TRACE(t.kind);
    std::string text = sceneText(t.scene);
    ASSERT_EQ(load(t.scene, text), "") << "the shipped scene loads";
    EXPECT_EQ(load(t.scene, misspelt(text, t.name)), t.expected);
  }
}

// The exit dialog holds the menu's two buttons still: a scene has both or neither.
TEST(NamesAtLoad, TheExitDialogNeedsBothMenuButtonsOrNone) {
  auto scene = [](const std::string& buttons) {
    return R"({"objects": [{"name": "ExitDialog", "scripts": [{"type": "ExitDialog"}]})" + buttons + "]}";
  };
  EXPECT_EQ(load("menu", scene("")), "");
  EXPECT_EQ(load("menu", scene(R"(, {"name": "Play"}, {"name": "privacybtn"})")), "");
  EXPECT_EQ(
      load("menu", scene(R"(, {"name": "Play"}, {"name": "privacybtm"})")),
      "menu.json: object \"ExitDialog\": ExitDialog reaches an object \"privacybtn\" that the scene does "
      "not have (it goes with \"Play\")");
}

}  // namespace
}  // namespace gloop::testing
