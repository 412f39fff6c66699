// A script field's value of the wrong kind is named "Type.field", whole, in the
// message; the name is put together only when a message needs it.
#include <gtest/gtest.h>

#include <string>

#include "probe_scripts.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {
namespace {

struct Case {
  const char* fields;  // the Probe's fields, as JSON members
  const char* says;
};

class FieldFault : public ::testing::TestWithParam<Case> {};

TEST_P(FieldFault, NamesTheScriptAndTheField) {
  EngineFixture f;
  registerProbes(f.scripts);
  f.addScene("menu", std::string(R"({"objects": [{"name": "Thing", "scripts": [{"type": "Probe", )") +
                         GetParam().fields + "}]}]}");
  f.boot();
  ASSERT_TRUE(f.engine->failed());
  EXPECT_EQ(f.engine->failure(), std::string("menu.json: object \"Thing\": ") + GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(
    Scene, FieldFault,
    ::testing::Values(Case{R"("flag": 1)", "\"Probe.flag\" must be true or false"},
                      Case{R"("count": "4")",
                           "\"Probe.count\" must be a whole number from -2147483648 to 2147483647"},
                      Case{R"("speed": [2])", "\"Probe.speed\" must be a number"},
                      Case{R"("label": 3)", "\"Probe.label\" must be a text"},
                      Case{R"("other": false)", "\"Probe.other\" must be a text"},
                      Case{R"("where": [1, 2, 3, 4])", "\"Probe.where\" must be a list of 2 to 3 numbers"},
                      Case{R"("where": [1, "2"])", "\"Probe.where\" must be a number"},
                      Case{R"("label": "ok", "enabled": "yes")", "\"enabled\" must be true or false"}));

}  // namespace
}  // namespace gloop::testing
