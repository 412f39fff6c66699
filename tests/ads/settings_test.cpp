// The settings file: what it accepts, how it refuses, and the one the game ships.
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gloop {
namespace {

TEST(Settings, ReadsTextsAndListsWithComments) {
  // The second argument only names the source for error messages; no file of that name is read
  // here.
  Settings s = Settings::parse(R"(// ids
    { "bannerAdUnit": "b", /* two */ "interstitialAdUnits": ["i1", "i2"] })",
                               "here.json");
  EXPECT_EQ(s.text("bannerAdUnit"), "b");
  EXPECT_EQ(s.list("interstitialAdUnits"), (std::vector<std::string>{"i1", "i2"}));
  EXPECT_EQ(s.text("absent", "fallback"), "fallback");
  EXPECT_TRUE(s.list("absent").empty());
}

TEST(Settings, RefusesWhatIsNotTextsOrListsOfTexts) {
  // Each row pairs a text with a part of the message it must cause. The last one puts a good text
  // before the 2, so checking only the first element of a list would not pass.
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not valid JSON"},
      {"[\"a\"]", "must be a JSON object"},
      {R"({"bannerAdUnit": 5})", "\"bannerAdUnit\" must be a text or a list of texts"},
      {R"({"interstitialAdUnits": ["a", 2]})", "\"interstitialAdUnits\" must be a list of texts"},
  };
  for (auto [text, why] : cases) {
    try {
      Settings::parse(text, "broken.json");
      // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining rows still run.
      ADD_FAILURE() << text << " was accepted";
    } catch (const std::runtime_error& e) {
      std::string message = e.what();
      EXPECT_TRUE(message.starts_with("broken.json: ")) << message;
      EXPECT_NE(message.find(why), std::string::npos) << message;
    }
  }
}

TEST(Settings, MissingFileNamesItsPath) {
  try {
    Settings::load("/nonexistent/gloop/settings.json");
    // Reached only if load returned without throwing.
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/gloop/settings.json"), std::string::npos);
  }
}

TEST(Settings, ShippedFileHasWhatTheGameNeeds) {
  // GLOOP_SOURCE_DIR must be a string literal, since it is joined to the path at compile time.
  Settings s = Settings::load(GLOOP_SOURCE_DIR "/assets/settings.json");
  EXPECT_FALSE(s.text("bannerAdUnit").empty());
  // One unit is not enough: the shipped list must hold at least two, each with some text.
  EXPECT_GE(s.list("interstitialAdUnits").size(), 2u);
  for (const auto& id : s.list("interstitialAdUnits")) EXPECT_FALSE(id.empty());
  EXPECT_FALSE(s.text("storePackageId").empty());
}

}  // namespace
}  // namespace gloop
