// Values of the wrong kind or past their range in a scene file: the scene is
// refused when it loads, with the file, the object and the key named. Nothing
// escapes the engine (the simulator and the window used to abort on these).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/engine_fixture.h"

namespace gloop {
namespace {

struct Case {
  const char* object;  // the object's JSON, named "Thing"
  const char* says;
};

class WrongValue : public ::testing::TestWithParam<Case> {};

TEST_P(WrongValue, IsNamedWhenTheSceneLoads) {
  testing::EngineFixture f;
  f.addScene("menu", std::string(R"({"objects": [)") + GetParam().object + "]}");
  EXPECT_NO_THROW(f.boot());
  ASSERT_TRUE(f.engine->failed());
  EXPECT_EQ(f.engine->failure(), std::string("menu.json: object \"Thing\": ") + GetParam().says);
  EXPECT_TRUE(f.recorder.has("error " + f.engine->failure()));
}

INSTANTIATE_TEST_SUITE_P(
    Scene, WrongValue,
    ::testing::Values(
        Case{R"({"name": "Thing", "sprite": {}, "animator": {"clip": ["a"], "playing": {}}})",
             "\"playing\" must be true or false"},
        Case{R"({"name": "Thing", "sprite": {}, "animator": {"clip": ["a"], "playing": 1}})",
             "\"playing\" must be true or false"},
        Case{R"({"name": "Thing", "sprite": {}, "animator": {"clip": ["a"], "fps": -1}})",
             "\"fps\" must be from 0 to 1000"},
        Case{R"({"name": "Thing", "sprite": {}, "animator": {"clip": ["a"], "fps": 1e300}})",
             "\"fps\" must be from 0 to 1000"},
        Case{R"({"name": "Thing", "sprite": {"order": 2147483648}})",
             "\"order\" must be a whole number from -2147483648 to 2147483647"},
        Case{R"({"name": "Thing", "sprite": {"order": -9223372036854775808}})",
             "\"order\" must be a whole number from -2147483648 to 2147483647"},
        Case{
            R"({"name": "Thing", "collider": {"size": [1, 1]}, "button": {"handler": "x", "arg": 18446744073709551615}})",
            "\"arg\" must be a whole number from -2147483648 to 2147483647"}),
    [](const ::testing::TestParamInfo<Case>& p) { return "Case" + std::to_string(p.index); });

TEST(SceneValues, AnAnimatorAtItsLimitsPlays) {
  testing::EngineFixture f;
  f.addScene("menu", R"({"objects": [
    {"name": "Still", "sprite": {"frames": {"a": "x", "b": "y"}}, "animator": {"clip": ["a", "b"], "fps": 0, "playing": true}},
    {"name": "Fast", "sprite": {"frames": {"a": "x", "b": "y"}}, "animator": {"clip": ["a", "b"], "fps": 1000, "loop": true, "playing": true}}]})");
  f.boot();
  ASSERT_FALSE(f.engine->failed()) << f.engine->failure();
  f.frames(90);
  EXPECT_EQ(f.object("Still").get<Sprite>()->frame, "a");
  EXPECT_FALSE(f.engine->failed());
}

}  // namespace
}  // namespace gloop
