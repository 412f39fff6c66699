// The looping sounds (the music and the effect loops) wrap without a click,
// and the music runs at least a minute before it repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/wav.h"

namespace {

namespace fs = std::filesystem;

// How far a sample lands from where the two before it point (a second
// difference): a click is a sample far off that line.
double residual(const std::vector<std::int16_t>& s, std::size_t i) {
  const std::size_t n = s.size();
  const double a = s[(i + n - 2) % n], b = s[(i + n - 1) % n], c = s[i];
  return std::abs(c - (2 * b - a));
}

struct Seam {
  double worst = 0;  // the largest residual of the samples either side of the wrap
  double p999 = 0;   // what the sound's own samples reach 1 time in 1000
};

// The wrap joins the last samples to the first ones; they must look like any
// other stretch of the sound.
Seam measureSeam(const std::vector<std::int16_t>& s) {
  Seam seam;
  std::vector<double> all;
  all.reserve(s.size());
  for (std::size_t i = 2; i < s.size(); ++i) all.push_back(residual(s, i));
  std::nth_element(all.begin(), all.begin() + static_cast<long>(all.size() * 999 / 1000), all.end());
  seam.p999 = all[all.size() * 999 / 1000];
  for (std::size_t i : {std::size_t{0}, std::size_t{1}}) seam.worst = std::max(seam.worst, residual(s, i));
  return seam;
}

std::vector<std::int16_t> sine(std::size_t n, double cycles) {
  std::vector<std::int16_t> s(n);
  for (std::size_t i = 0; i < n; ++i)
    s[i] = static_cast<std::int16_t>(
        8000 * std::sin(2 * M_PI * cycles * static_cast<double>(i) / static_cast<double>(n)));
  return s;
}

TEST(LoopSeam, TheMeasureFindsAClickAndPassesAWholeCycle) {
  const Seam smooth = measureSeam(sine(44100, 220));
  EXPECT_LE(smooth.worst, smooth.p999 + 1);
  const Seam broken = measureSeam(sine(44100, 220.5));  // half a cycle short: a step where it wraps
  EXPECT_GT(broken.worst, 10 * broken.p999);
}

// The build's levelled WAVs: beside the shipped assets, or on the way to Vorbis.
fs::path builtWav(const std::string& name) {
  const fs::path binary(GLOOP_BINARY_DIR);
  fs::path wav = binary / "assets_work" / "audio" / (name + ".wav");
  if (!fs::exists(wav)) wav = binary / "assets" / "audio" / (name + ".wav");
  return wav;
}

TEST(LoopSeam, EveryBuiltLoopWrapsWithoutAClick) {
  std::ifstream in(fs::path(GLOOP_BINARY_DIR) / "assets" / "manifest.json");
  ASSERT_TRUE(in) << "build the gloop_assets target first";
  const auto manifest = nlohmann::json::parse(in);
  int loops = 0;
  for (const auto& [name, cls] : manifest.at("classes").items()) {
    if (cls != "music" && cls != "loop") continue;
    SCOPED_TRACE(name);
    ++loops;
    const auto wav = gloop::loadWav(builtWav(name));
    ASSERT_EQ(wav.channels, 1);
    const Seam seam = measureSeam(wav.samples);
    std::cout << name << ": " << wav.seconds() << " s, seam " << seam.worst << ", 99.9th percentile "
              << seam.p999 << '\n';
    EXPECT_LE(seam.worst, seam.p999);
    if (cls == "music") {
      EXPECT_GE(wav.seconds(), 60.0);
    }
  }
  EXPECT_GE(loops, 3);  // the music, the pour and the beater
}

}  // namespace
