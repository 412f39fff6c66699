// Scenario lines that are not UTF-8, and the printer that shows names from
// scenarios and scenes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/scenario/printer.h"
#include "tools/scenario/scenario.h"
#include "tools/scenario_check/expectations.h"

namespace gloop {
namespace {

// Returns the line the parser complains about and puts its message in what. Lines count from 1, so
// 0 means the text was accepted, and what is then left unchanged.
int badLine(const std::string& text, std::string& what) {
  std::istringstream in(text);
  try {
    parseScenario(in);
  } catch (const ScenarioError& e) {
    what = e.what();
    return e.line;
  }
  return 0;
}

TEST(ScenarioText, LinesThatAreNotUtf8AreRefusedNamingTheLine) {
  // In order: a byte UTF-8 never uses, a two-byte and a three-byte sequence cut short, an overlong
  // form, a surrogate, and a code point above U+10FFFF.
  for (const char* bad : {"tap Play\xff", "dump \xc3", "dump ok \xe2\x82", "tap \xc0\xaf", "tap \xed\xa0\x80",
                          "move \xf4\x90\x80\x80"}) {
    std::string what;
    EXPECT_EQ(badLine(std::string("start\nwait 1\n") + bad + "\n", what), 3) << bad;
    EXPECT_EQ(what, "line 3: the line is not UTF-8 text");
  }
  std::string what;
  // The same bad byte is accepted behind a #, and well-formed two-byte and four-byte characters
  // pass.
  EXPECT_EQ(badLine("start\ntap Caf\xc3\xa9 # \xff in a comment is fine\ndump \xf0\x9f\x8d\xa8\n", what), 0)
      << what;
}

TEST(ScenarioText, WaitsAreBounded) {
  std::string what;
  // The upper bound itself is allowed; 86401 below is the first whole number past it.
  EXPECT_EQ(badLine("start\nwait 86400\n", what), 0) << what;
  // The limit also covers the durations of move and drag. Infinity and NaN get the same message as
  // a number that is too large.
  for (const char* w : {"wait 86401", "wait inf", "wait 1e300", "move Play 1e20", "drag a b nan"}) {
    EXPECT_EQ(badLine(std::string("start\n") + w + "\n", what), 2) << w;
    EXPECT_NE(what.find("is not a number of seconds (0 to 86400)"), std::string::npos) << what;
  }
}

TEST(ScenarioText, ThePrinterShowsBadBytesAsReplacementCharacters) {
  const std::string shown = jsonString("Play\xff\xc3");
  // Each bad byte turns into its own U+FFFD, so two are expected. Parsing the output back compares
  // the text itself, however the printer chose to escape it.
  EXPECT_EQ(nlohmann::json::parse(shown).get<std::string>(), "Play\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(ScenarioText, ExpectedStatusMustBeAnExitStatus) {
  // Covers text that is no number, trailing letters, a value too big for 32 bits, and the nearest
  // values outside either end of 0 to 255.
  for (const char* bad : {"#status abc", "#status 1x", "#status 99999999999", "#status -1", "#status 256"}) {
    try {
      parseExpectations(std::string("start\n") + bad + "\n");
      // Not fatal, so the remaining rows are still tried.
      ADD_FAILURE() << bad << " was taken";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "line 2: #status takes an exit status from 0 to 255") << bad;
    }
  }
  // The space after the number does no harm.
  EXPECT_EQ(parseExpectations("#status 2 \n").status, 2);
}

}  // namespace
}  // namespace gloop
