#include "tools/scenario_check/expectations.h"

#include <gtest/gtest.h>

namespace gloop {
namespace {

const char* kOutput =
    R"({"t":0.000,"scene":"mainmenu"}
{"t":0.500,"ad":"initialise"}
{"t":1.000,"sdk":"initialised","consent":true}
{"t":1.000,"ad":"showBanner"}
{"t":2.000,"dump":"Play","pos":[1.23456,2,0],"button":true}
)";

struct Case {
  const char* name;
  const char* scenario;
  int status;
  size_t failures;
};

class Expectations : public ::testing::TestWithParam<Case> {};

TEST_P(Expectations, HoldOrFailAsWritten) {
  auto set = parseExpectations(GetParam().scenario);
  EXPECT_EQ(check(set, kOutput, GetParam().status).size(), GetParam().failures);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Expectations,
    ::testing::Values(
        Case{"in_order",
             "#> {\"scene\":\"mainmenu\"}\n#> {\"ad\":\"initialise\"}\n#> {\"ad\":\"showBanner\"}", 0, 0},
        Case{"out_of_order", "#> {\"ad\":\"showBanner\"}\n#> {\"ad\":\"initialise\"}", 0, 1},
        Case{"missing", "#> {\"ad\":\"hideBanner\"}", 0, 1},
        Case{"time_range", "#> {\"t\":[0.4,0.6],\"ad\":\"initialise\"}", 0, 0},
        Case{"time_outside_range", "#> {\"t\":[0.6,0.9],\"ad\":\"initialise\"}", 0, 1},
        Case{"nested_numbers", "#> {\"dump\":\"Play\",\"pos\":[1.2346,2,0]}", 0, 0},
        Case{"nested_range", "#> {\"dump\":\"Play\",\"pos\":[[1.2,1.3],2,0]}", 0, 0},
        Case{"wrong_field", "#> {\"sdk\":\"initialised\",\"consent\":false}", 0, 1},
        Case{"absent_holds",
             "#> {\"scene\":\"mainmenu\"}\n#! {\"ad\":\"hideBanner\"}\n#> {\"ad\":\"showBanner\"}", 0, 0},
        Case{"absent_broken",
             "#> {\"scene\":\"mainmenu\"}\n#! {\"ad\":\"initialise\"}\n#> {\"ad\":\"showBanner\"}", 0, 1},
        Case{"absent_after_last", "#> {\"ad\":\"showBanner\"}\n#! {\"dump\":\"Play\"}", 0, 1},
        Case{"status_expected", "#status 1", 1, 0}, Case{"status_wrong", "#status 1", 0, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Expectations, AMalformedExpectationNamesItsLine) {
  try {
    parseExpectations("start\n#> {\"ad\":}\n");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace gloop
