// The music's dip under a voice: down quickly, held while the voice speaks,
// back up slowly, never past full or below the dip.
#include "platform/audio/ducker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gloop {
namespace {

TEST(Ducker, DipsUnderAVoiceAndComesBack) {
  Ducker d({.depthDb = -9, .downSeconds = 0.15, .upSeconds = 0.8});
  const double dipped = std::pow(10.0, -9 / 20.0);
  EXPECT_DOUBLE_EQ(d.step(false, 1.0), 1.0);  // no voice: full, however long
  d.step(true, 0.075);
  EXPECT_NEAR(d.levelDb(), -4.5, 1e-9);  // halfway down in half the time
  d.step(true, 0.075);
  EXPECT_NEAR(d.gain(), dipped, 1e-9);
  EXPECT_NEAR(d.step(true, 5.0), dipped, 1e-9);  // held, not deeper, while the voice goes on
  d.step(false, 0.4);
  EXPECT_NEAR(d.levelDb(), -4.5, 1e-9);  // half way back in half the way-back time
  d.step(false, 0.4);
  EXPECT_DOUBLE_EQ(d.gain(), 1.0);
  EXPECT_DOUBLE_EQ(d.step(false, -1.0), 1.0);  // a clock going backwards changes nothing
}

}  // namespace
}  // namespace gloop
