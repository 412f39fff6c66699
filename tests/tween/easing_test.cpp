/*
 * Checks the easing curves as plain functions of progress from 0 to 1, with no engine or tween
 * running. Some tests compare curves with values worked out by hand; others check properties that
 * whole families share, such as their end points and mirror symmetry. The rest look curves up by
 * name and by Ease value, and expect both routes to lead to the same function.
 */
#include "platform/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace gloop::ease {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
  const char* name;
  double t;
  double expected;
};

// Values worked out by hand from Penner's formulas.
const Point kPoints[] = {
    {"linear", 0.3, 0.3},
    {"easeInQuad", 0.5, 0.25},
    {"easeOutQuad", 0.5, 0.75},
    {"easeInOutQuad", 0.25, 0.125},
    {"easeInCubic", 0.5, 0.125},
    {"easeOutCubic", 0.5, 0.875},
    {"easeInOutCubic", 0.25, 0.0625},
    {"easeInQuart", 0.5, 0.0625},
    {"easeOutQuart", 0.5, 0.9375},
    {"easeInQuint", 0.5, 0.03125},
    {"easeOutQuint", 0.5, 0.96875},
    {"easeInSine", 0.5, 1 - std::cos(kPi / 4)},
    {"easeOutSine", 0.5, std::sin(kPi / 4)},
    {"easeInOutSine", 0.5, 0.5},
    {"easeInExpo", 0.5, 0.03125},
    {"easeOutExpo", 0.5, 0.96875},
    {"easeInCirc", 0.5, 1 - std::sqrt(0.75)},
    {"easeOutCirc", 0.5, std::sqrt(0.75)},
    {"easeOutBounce", 0.5, 0.765625},
    {"easeOutBounce", 0.2, 7.5625 * 0.04},
    {"easeInBounce", 0.5, 1 - 0.765625},
    {"easeOutBack", 0.5, 0.25 * (-0.5 * 2.70158 + 1.70158) + 1},
    {"easeInBack", 0.5, 0.25 * (0.5 * 2.70158 - 1.70158)},
    {"easeOutElastic", 0.1, 1.25},  // 2^-1 * sin(pi/6) + 1
    {"easeInElastic", 0.9, -0.25},
    {"punch", 0.05, std::pow(2.0, -0.5) * std::sin(2 * kPi * 0.05 / 0.3)},
};

TEST(Easing, CurvesHavePennersValues) {
  for (const Point& p : kPoints) {
    auto fn = easeByName(p.name);
    // Fatal, because the next line dereferences the result.
    ASSERT_TRUE(fn) << p.name;
    EXPECT_NEAR((*fn)(p.t), p.expected, 1e-12) << p.name << " at " << p.t;
  }
}

TEST(Easing, EveryCurveRunsFromZeroToOneExactlyAndIsFoundByItsName) {
  // Pins the size of the table, so adding or removing a curve means changing this number.
  ASSERT_EQ(all().size(), 33u);
  for (const Named& c : all()) {
    std::string name(c.name);
    // A punch is a shake that returns to rest, so it ends at 0 where the other curves reach 1.
    double end = name == "punch" ? 0 : 1;
    EXPECT_NEAR(c.fn(0), 0, 1e-15) << name;
    EXPECT_NEAR(c.fn(1), end, 1e-15) << name;
    auto found = easeByName(c.name);
    ASSERT_TRUE(found) << name;
    // Looking the name up again catches two rows with the same name: the lookup could return only
    // one of their functions.
    EXPECT_EQ(*found, c.fn) << name;
  }
}

TEST(Easing, InIsOutMirroredAndInOutIsPointSymmetric) {
  const char* families[] = {"Quad", "Cubic", "Quart",  "Quint", "Sine",
                            "Expo", "Circ",  "Bounce", "Back",  "Elastic"};
  for (const char* f : families) {
    std::string fam(f);
    // The names are put together from a prefix and a family, so each family listed needs all three
    // forms.
    EaseFn in = *easeByName("easeIn" + fam), out = *easeByName("easeOut" + fam);
    EaseFn inOut = *easeByName("easeInOut" + fam);
    // Counting in whole steps hits 0, 0.5 and 1 exactly, which adding up 0.05 would not guarantee.
    for (int i = 0; i <= 20; ++i) {
      double t = i / 20.0;
      // For Quad at 0.25: in gives 0.0625, and 1 - out(0.75) = 1 - 0.9375 is the same.
      EXPECT_NEAR(in(t), 1 - out(1 - t), 1e-12) << fam << " at " << t;
      EXPECT_NEAR(inOut(t), 1 - inOut(1 - t), 1e-12) << fam << " at " << t;
      // Back and elastic take a stronger overshoot and a longer period for in-out.
      if (fam != "Back" && fam != "Elastic") {
        // The first half of an in-out curve is the in curve at half size: for Quad, inOut(0.25) =
        // in(0.5) / 2 = 0.125.
        EXPECT_NEAR(inOut(t / 2), in(t) / 2, 1e-12) << fam << " at " << t;
      }
    }
  }
}

TEST(Easing, OnlyElasticBackAndSpringLeaveTheRange) {
  // Starting at the edges of the normal range means that only values outside it can move these
  // two.
  double lo = 0, hi = 1;
  for (double t = 0; t <= 1; t += 0.01) {
    lo = std::min(lo, easeInElastic(t));
    hi = std::max(hi, easeOutElastic(t));
  }
  EXPECT_LT(lo, -0.1);
  EXPECT_GT(hi, 1.1);
  EXPECT_GT(easeOutBack(0.6), 1);
  EXPECT_LT(easeInBack(0.2), 0);
  for (double t = 0; t <= 1; t += 0.01) {
    EXPECT_GE(easeOutBounce(t), 0) << t;
    // The small allowance is for rounding near the top of a bounce.
    EXPECT_LE(easeOutBounce(t), 1 + 1e-12) << t;
    EXPECT_GE(easeOutExpo(t), 0) << t;
    EXPECT_LE(easeOutExpo(t), 1) << t;
  }
}

TEST(Easing, NamesAreMatchedExactlyThenIgnoringCase) {
  // Compares function addresses, so the lookup has to return this very function and not one with
  // similar values.
  EXPECT_EQ(*easeByName("easeOutExpo"), &easeOutExpo);
  EXPECT_EQ(*easeByName("EASEOUTEXPO"), &easeOutExpo);
  EXPECT_EQ(*easeByName("easeinoutback"), &easeInOutBack);
  EXPECT_FALSE(easeByName("easeOutWobble"));
  EXPECT_FALSE(easeByName(""));
  // Names are not trimmed: a trailing space makes a different name.
  EXPECT_FALSE(easeByName("easeOutExpo "));
}

// The typed curves are the named ones: a table row per value, checked both ways.
TEST(Easing, EveryEaseValueIsTheCurveOfItsName) {
  // Ties some enum values directly to functions. The loop below goes from name to value to curve
  // and could still agree with itself if the enum and the table were both read in the same wrong
  // order.
  const std::pair<Ease, EaseFn> spot[] = {{Ease::Linear, linear},
                                          {Ease::OutExpo, easeOutExpo},
                                          {Ease::OutQuad, easeOutQuad},
                                          {Ease::InElastic, easeInElastic},
                                          {Ease::OutElastic, easeOutElastic},
                                          {Ease::OutBounce, easeOutBounce},
                                          {Ease::InOutElastic, easeInOutElastic}};
  for (auto [e, fn] : spot) EXPECT_EQ(curve(e), fn);
  for (const Named& c : all()) {
    auto e = easeNamed(c.name);
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(curve(*e), c.fn) << c.name;
  }
  // Case is ignored here just as in easeByName().
  EXPECT_EQ(easeNamed("EASEOUTQUAD"), Ease::OutQuad);
  EXPECT_FALSE(easeNamed("easeOutWobble"));
}

}  // namespace
}  // namespace gloop::ease
