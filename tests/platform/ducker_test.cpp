// The music's dip under a voice: down quickly, held while lines follow each
// other closely, back up in an eased swell, never past full or below the dip.
#include "platform/audio/ducker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gloop {
namespace {

constexpr Ducker::Shape kShape{.depthDb = -9, .downSeconds = 0.1, .holdSeconds = 1.5, .upSeconds = 1.2};

TEST(Ducker, DipsUnderAVoiceAndComesBackSmoothly) {
  Ducker d(kShape);
  EXPECT_DOUBLE_EQ(d.step(false, 1.0), 1.0);  // no voice: full, however long
  d.step(true, 0.05);
  EXPECT_NEAR(d.levelDb(), -4.5, 1e-9);  // halfway down in half the time
  d.step(true, 0.05);
  EXPECT_NEAR(d.levelDb(), -9, 1e-9);
  EXPECT_NEAR(d.step(true, 5.0), std::pow(10.0, -9 / 20.0), 1e-9);  // not deeper while the voice goes on
  // After the voice: held, then back up in 10 ms frames without a jump, and
  // slowest where it leaves the dip and where it reaches full.
  double before = d.levelDb(), biggest = 0, first = 0, last = 0;
  for (int i = 0; i < 300; ++i) {
    d.step(false, 0.01);
    const double rise = d.levelDb() - before;
    EXPECT_GE(rise, -1e-12) << "the music dipped again at " << i * 0.01 << " s";
    if (i < 150) {
      EXPECT_NEAR(d.levelDb(), -9, 1e-9) << "not held at " << i * 0.01 << " s";
    }
    if (i == 151) first = rise;
    if (i == 269) last = rise;
    biggest = std::max(biggest, rise);
    before = d.levelDb();
  }
  EXPECT_DOUBLE_EQ(d.gain(), 1.0);
  EXPECT_LT(biggest, 0.15) << "a step of " << biggest << " dB in 10 ms";
  EXPECT_LT(first, biggest / 4);
  EXPECT_LT(last, biggest / 4);
  EXPECT_DOUBLE_EQ(d.step(false, -1.0), 1.0);  // a clock going backwards changes nothing
}

// Two lines 1.2 s apart, the second longer than the first's tail: the music
// stays down between them; a line that comes while it swells back takes it
// down again from where it was.
TEST(Ducker, HoldsBetweenCloseLines) {
  Ducker d(kShape);
  for (double t = 0; t < 0.6; t += 0.01) d.step(true, 0.01);
  for (double t = 0; t < 1.2; t += 0.01) EXPECT_NEAR(d.step(false, 0.01), std::pow(10.0, -9 / 20.0), 1e-9);
  for (double t = 0; t < 0.6; t += 0.01) d.step(true, 0.01);
  for (double t = 0; t < 2.1; t += 0.01) d.step(false, 0.01);  // halfway back up
  const double swelling = d.levelDb();
  EXPECT_GT(swelling, -8);
  EXPECT_LT(swelling, -1);
  d.step(true, 0.01);
  EXPECT_NEAR(d.levelDb(), swelling - 0.9, 1e-9);  // down again at the dip's pace, no jump
}

}  // namespace
}  // namespace gloop
