#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace gloop {
namespace {

// The first draws of a seeded generator, written down once: they must come out
// the same on every target (the page plays the same game as the simulator).
TEST(Random, SeededDrawsAreFixed) {
  std::mt19937 g(1);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(drawBelow(g, 0, 3));
  EXPECT_EQ(ints, (std::vector<int>{1, 2, 2, 2, 0, 0, 0, 2}));
  std::mt19937 h(7);
  EXPECT_DOUBLE_EQ(drawUnit(h), 0.22733907496470684);
}

TEST(Random, StaysInItsRange) {
  std::mt19937 g(3);
  struct Range {
    int lo, hi;
  };
  for (Range r : {Range{0, 1}, Range{-5, 5}, Range{2, 3}, Range{INT_MIN, INT_MAX}, Range{0, 7}}) {
    for (int i = 0; i < 2000; ++i) {
      int v = drawBelow(g, r.lo, r.hi);
      ASSERT_GE(v, r.lo);
      ASSERT_LT(v, r.hi);
    }
  }
  EXPECT_EQ(drawBelow(g, 4, 4), 4);
  EXPECT_EQ(drawBelow(g, 4, 2), 4);
  for (int i = 0; i < 2000; ++i) {
    double u = drawUnit(g);
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

#ifdef __GLIBCXX__
// Natively the draws are libstdc++'s, so seeded runs play as they always have.
TEST(Random, MatchesTheNativeLibrary) {
  std::mt19937 a(11), b(11);
  for (int i = 0; i < 5000; ++i) {
    int lo = i % 13 - 6, hi = lo + 1 + i % 29;
    ASSERT_EQ(drawBelow(a, lo, hi), std::uniform_int_distribution<int>(lo, hi - 1)(b)) << i;
    ASSERT_EQ(drawUnit(a), std::uniform_real_distribution<double>(0.0, 1.0)(b)) << i;
  }
  ASSERT_EQ(drawBelow(a, INT_MIN, INT_MAX), std::uniform_int_distribution<int>(INT_MIN, INT_MAX - 1)(b));
}
#endif

}  // namespace
}  // namespace gloop
