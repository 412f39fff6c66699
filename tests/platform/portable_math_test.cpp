#include "platform/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace gloop {
namespace {

namespace P = portable;

// Within `ulps` units in the last place of the C library's answer.
void expectClose(double got, double want, double ulps, const char* what, double x) {
  double ulp = std::nextafter(std::fabs(want), INFINITY) - std::fabs(want);
  ASSERT_LE(std::fabs(got - want), ulps * ulp) << what << "(" << x << ") = " << got << ", not " << want;
}

TEST(PortableMath, AgreesWithTheCLibraryOverTheGamesRanges) {
  struct Case {
    const char* name;
    double lo, hi, ulps;
    std::function<double(double)> mine, libc;
  };
  const Case cases[] = {
      {"sin", -50, 50, 3, [](double x) { return P::sin(x); }, [](double x) { return std::sin(x); }},
      {"cos", -50, 50, 3, [](double x) { return P::cos(x); }, [](double x) { return std::cos(x); }},
      {"sin far", -1e7, 1e7, 0, [](double x) { return P::sin(x); }, [](double x) { return std::sin(x); }},
      {"exp", -700, 700, 2, [](double x) { return P::exp(x); }, [](double x) { return std::exp(x); }},
      {"exp2", -10, 1, 2, [](double x) { return P::exp2(x); }, [](double x) { return std::exp2(x); }},
      {"log", 1e-300, 1e300, 3, [](double x) { return P::log(x); }, [](double x) { return std::log(x); }},
      {"log near 1", 0.5, 2, 3, [](double x) { return P::log(x); }, [](double x) { return std::log(x); }},
      {"pow", 0, 1, 64, [](double x) { return P::pow(x, 2.2); }, [](double x) { return std::pow(x, 2.2); }},
      {"atan2", -5, 5, 3, [](double x) { return P::atan2(x, 1.7 - x * x); },
       [](double x) { return std::atan2(x, 1.7 - x * x); }},
  };
  std::mt19937_64 g(3);
  for (const Case& c : cases) {
    for (int i = 0; i < 20000; ++i) {
      double x = c.lo + (c.hi - c.lo) * std::ldexp(static_cast<double>(g() >> 11), -53);
      double want = c.libc(x);
      // Far angles are only as exact as the reduction by a double 2 pi.
      if (std::string(c.name) == "sin far") {
        ASSERT_NEAR(c.mine(x), want, 1e-8) << x;
        continue;
      }
      expectClose(c.mine(x), want, c.ulps, c.name, x);
    }
  }
}

TEST(PortableMath, ExactWhereTheGameRestsOnIt) {
  EXPECT_EQ(P::sin(0.0), 0.0);
  EXPECT_EQ(P::cos(0.0), 1.0);
  EXPECT_EQ(P::exp(0.0), 1.0);
  EXPECT_EQ(P::exp2(-3.0), 0.125);
  EXPECT_EQ(P::exp2(4.0), 16.0);
  EXPECT_EQ(P::pow(0.0, 2.2), 0.0);
  EXPECT_EQ(P::pow(1.0, 2.2), 1.0);
  EXPECT_EQ(P::pow(0.3, 0.0), 1.0);
  EXPECT_EQ(P::log(1.0), 0.0);
  EXPECT_EQ(P::exp(-1000.0), 0.0);
  EXPECT_TRUE(std::isinf(P::exp(1000.0)));
  EXPECT_TRUE(std::isnan(P::sin(INFINITY)));
  EXPECT_TRUE(std::isnan(P::log(-1.0)));
}

TEST(PortableMath, Atan2KeepsTheQuadrantsAndTheEdges) {
  struct Case {
    double y, x;
  };
  for (Case c : {Case{1, 1}, Case{1, -1}, Case{-1, -1}, Case{-1, 1}, Case{0, 1}, Case{0, -1}, Case{-0.0, -1},
                 Case{1, 0}, Case{-1, 0}, Case{0, 0}, Case{-0.0, 0}, Case{0, -0.0}, Case{1e-300, 1e300},
                 Case{1e300, 1e-300}, Case{INFINITY, 1}, Case{1, -INFINITY}, Case{INFINITY, -INFINITY}}) {
    double want = std::atan2(c.y, c.x), got = P::atan2(c.y, c.x);
    EXPECT_NEAR(got, want, 4e-16 * std::fabs(want)) << c.y << ", " << c.x;
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << c.y << ", " << c.x;
  }
}

}  // namespace
}  // namespace gloop
