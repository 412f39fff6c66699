#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tools/synth/recipe.h"
#include "tools/synth/render.h"

namespace {

using gloop::synth::parseRecipes;
using gloop::synth::RecipeError;

std::vector<gloop::synth::Sound> parse(const std::string& text) {
  std::istringstream in(text);
  return parseRecipes(in, "sounds.txt");
}

TEST(Synth, RejectsABadLineWithItsLineNumber) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"tone freq=440\n", 1, "before the first"},
      {"sound a\n  tone freq=440\n\n  tone fre=440\n", 4, "unknown key \"fre\""},
      {"sound a\n  tone freq=loud\n", 2, "\"loud\" is not a number"},
      {"sound a\n  tone freq=0\n", 2, "outside"},
      {"sound a\n  tone wave=piano\n", 2, "\"piano\" is not sine"},
      {"sound a\n  tone freq=1 freq=2\n", 2, "given twice"},
      {"sound a\n  tone gain\n", 2, "expected KEY=VALUE"},
      {"sound a\n  wobble 3\n", 2, "unknown line \"wobble\""},
      {"sound a\n  seq step=1 C4 E4\n", 2, "expected \"|\""},
      {"sound a\n  seq step=1 | C4 H4\n", 2, "\"H4\" is not a note"},
      {"sound a\n  seq | - C4\n", 2, "none comes before"},
      {"sound a\n  tone\nsound a\n  tone\n", 3, "defined twice"},
      {"sound a b\n", 1, "expected \"sound NAME\""},
      {"sound a/b\n  tone\n", 1, "may only use"},
      {"sound a\n  volume 2\n  tone\n", 2, "outside"},
      {"# nothing yet\nsound empty\n  loop\n", 2, "no tone or seq"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const RecipeError& e) {
      EXPECT_EQ(e.line(), c.line) << e.what();
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("sounds.txt:" + std::to_string(c.line) + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST(Synth, SequencesFollowTempoHoldsAndTracks) {
  const auto sounds = parse(
      "sound tune  # comment\n"
      "  seq track=lead step=1 legato=0.5 | C4 - . A4  # held, rest, note\n"
      "  tempo 60\n"  // applies to the lines before it too
      "  seq track=lead step=2 | F#4\n");
  ASSERT_EQ(sounds.size(), 1u);
  const auto& events = sounds[0].events;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_NEAR(events[0].freq.from, 261.63, 0.01);
  EXPECT_DOUBLE_EQ(events[0].start, 0);
  EXPECT_DOUBLE_EQ(events[0].gate, 1.5);  // half a step plus the held step
  EXPECT_DOUBLE_EQ(events[1].freq.from, 440);
  EXPECT_DOUBLE_EQ(events[1].start, 3);
  EXPECT_DOUBLE_EQ(events[2].start, 4);  // the track goes on after the first line
  EXPECT_NEAR(events[2].freq.from, 369.99, 0.01);
  EXPECT_DOUBLE_EQ(sounds[0].gridEnd, 6);
}

TEST(Synth, LoopsAreTheirLengthAndWrapTails) {
  // A note near the end whose release runs past the loop must sound at its start.
  const auto sounds = parse(
      "sound ring\n  loop\n  length 1\n  tone freq=440 at=0.9 len=0.05 release=0.3\n"
      "sound once\n  tone freq=440 at=0.9 len=0.05 release=0.3\n");
  const auto loop = gloop::synth::renderSound(sounds[0], 1000);
  const auto once = gloop::synth::renderSound(sounds[1], 1000);
  EXPECT_EQ(loop.size(), 1000u);
  EXPECT_EQ(once.size(), 1250u);
  auto energy = [](const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return sum;
  };
  EXPECT_GT(energy(loop, 0, 100), 0.1);
  EXPECT_EQ(energy(once, 0, 100), 0);

  const auto pcm = gloop::synth::levelToPcm16(loop, 0.5);
  const auto peak =
      *std::max_element(pcm.begin(), pcm.end(), [](auto a, auto b) { return std::abs(a) < std::abs(b); });
  EXPECT_NEAR(std::abs(peak), 0.5 * 32767, 1);
}

// Instruments play most of the effects now (scores/*.abc); the recipes keep
// only what no instrument makes, and between them every effect is there.
TEST(Synth, TheGameRecipesAndScoresHoldEverySoundItPlays) {
  std::ifstream in(std::string(GLOOP_SOURCE_DIR) + "/assets/audio/sounds.txt");
  ASSERT_TRUE(in);
  std::set<std::string> names;
  for (const auto& s : parseRecipes(in, "assets/audio/sounds.txt")) names.insert(s.name);
  EXPECT_EQ(names, std::set<std::string>{"spray"});
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(GLOOP_SOURCE_DIR) + "/assets/audio/scores")) {
    if (entry.path().extension() == ".abc") {
      EXPECT_TRUE(names.insert(entry.path().stem().string()).second) << entry.path();
    }
  }
  for (const char* needed : {"touch", "click", "pour", "spray", "salt", "drop", "beater", "sparkle", "door",
                             "tick", "whoosh", "music"}) {
    EXPECT_TRUE(names.count(needed)) << needed;
  }
}

}  // namespace
