#include "platform/tween/easing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "platform/portable_math.h"

namespace gloop::ease {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;  // about 10% overshoot
constexpr double kElasticPeriod = 0.3;

double pow2(double e) { return portable::exp2(e); }

// Penner's elastic with amplitude 1: the phase shift is a quarter period.
double elasticOut(double t, double period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  double s = period / 4;
  return pow2(-10 * t) * portable::sin((t - s) * (2 * kPi) / period) + 1;
}

}  // namespace

double linear(double t) { return t; }

double spring(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return (portable::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * portable::pow(1 - t, 2.2) + t) *
         (1 + 1.2 * (1 - t));
}

double punch(double t) {
  if (t <= 0 || t >= 1) return 0;
  return pow2(-10 * t) * portable::sin(2 * kPi * t / kElasticPeriod);
}

double easeInQuad(double t) { return t * t; }
double easeOutQuad(double t) { return -t * (t - 2); }
double easeInOutQuad(double t) {
  t *= 2;
  if (t < 1) return 0.5 * t * t;
  t -= 1;
  return -0.5 * (t * (t - 2) - 1);
}

double easeInCubic(double t) { return t * t * t; }
double easeOutCubic(double t) {
  t -= 1;
  return t * t * t + 1;
}
double easeInOutCubic(double t) {
  t *= 2;
  if (t < 1) return 0.5 * t * t * t;
  t -= 2;
  return 0.5 * (t * t * t + 2);
}

double easeInQuart(double t) { return t * t * t * t; }
double easeOutQuart(double t) {
  t -= 1;
  return -(t * t * t * t - 1);
}
double easeInOutQuart(double t) {
  t *= 2;
  if (t < 1) return 0.5 * t * t * t * t;
  t -= 2;
  return -0.5 * (t * t * t * t - 2);
}

double easeInQuint(double t) { return t * t * t * t * t; }
double easeOutQuint(double t) {
  t -= 1;
  return t * t * t * t * t + 1;
}
double easeInOutQuint(double t) {
  t *= 2;
  if (t < 1) return 0.5 * t * t * t * t * t;
  t -= 2;
  return 0.5 * (t * t * t * t * t + 2);
}

double easeInSine(double t) { return 1 - portable::cos(t * kPi / 2); }
double easeOutSine(double t) { return portable::sin(t * kPi / 2); }
double easeInOutSine(double t) { return -0.5 * (portable::cos(kPi * t) - 1); }

// The exponential curves are pinned at their ends: the bare formula misses 0 or 1 by 2^-10.
double easeInExpo(double t) { return t <= 0 ? 0 : pow2(10 * (t - 1)); }
double easeOutExpo(double t) { return t >= 1 ? 1 : 1 - pow2(-10 * t); }
double easeInOutExpo(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  t *= 2;
  if (t < 1) return 0.5 * pow2(10 * (t - 1));
  return 0.5 * (2 - pow2(-10 * (t - 1)));
}

double easeInCirc(double t) { return 1 - std::sqrt(std::max(0.0, 1 - t * t)); }
double easeOutCirc(double t) {
  t -= 1;
  return std::sqrt(std::max(0.0, 1 - t * t));
}
double easeInOutCirc(double t) {
  t *= 2;
  if (t < 1) return -0.5 * (std::sqrt(std::max(0.0, 1 - t * t)) - 1);
  t -= 2;
  return 0.5 * (std::sqrt(std::max(0.0, 1 - t * t)) + 1);
}

double easeOutBounce(double t) {
  constexpr double k = 7.5625, d = 2.75;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return k * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return k * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return k * t * t + 0.984375;
}
double easeInBounce(double t) { return 1 - easeOutBounce(1 - t); }
double easeInOutBounce(double t) {
  if (t < 0.5) return easeInBounce(t * 2) * 0.5;
  return easeOutBounce(t * 2 - 1) * 0.5 + 0.5;
}

double easeInBack(double t) { return t * t * ((kBack + 1) * t - kBack); }
double easeOutBack(double t) {
  t -= 1;
  return t * t * ((kBack + 1) * t + kBack) + 1;
}
double easeInOutBack(double t) {
  constexpr double s = kBack * 1.525;
  t *= 2;
  if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
  t -= 2;
  return 0.5 * (t * t * ((s + 1) * t + s) + 2);
}

double easeInElastic(double t) { return 1 - elasticOut(1 - t, kElasticPeriod); }
double easeOutElastic(double t) { return elasticOut(t, kElasticPeriod); }
double easeInOutElastic(double t) {
  // Penner's in-out curve uses a period 1.5 times longer.
  constexpr double period = kElasticPeriod * 1.5;
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (t < 0.5) return 0.5 * (1 - elasticOut(1 - 2 * t, period));
  return 0.5 * elasticOut(2 * t - 1, period) + 0.5;
}

namespace {

constexpr std::array kCurves{
    Named{"linear", linear},
    Named{"spring", spring},
    Named{"punch", punch},
    Named{"easeInQuad", easeInQuad},
    Named{"easeOutQuad", easeOutQuad},
    Named{"easeInOutQuad", easeInOutQuad},
    Named{"easeInCubic", easeInCubic},
    Named{"easeOutCubic", easeOutCubic},
    Named{"easeInOutCubic", easeInOutCubic},
    Named{"easeInQuart", easeInQuart},
    Named{"easeOutQuart", easeOutQuart},
    Named{"easeInOutQuart", easeInOutQuart},
    Named{"easeInQuint", easeInQuint},
    Named{"easeOutQuint", easeOutQuint},
    Named{"easeInOutQuint", easeInOutQuint},
    Named{"easeInSine", easeInSine},
    Named{"easeOutSine", easeOutSine},
    Named{"easeInOutSine", easeInOutSine},
    Named{"easeInExpo", easeInExpo},
    Named{"easeOutExpo", easeOutExpo},
    Named{"easeInOutExpo", easeInOutExpo},
    Named{"easeInCirc", easeInCirc},
    Named{"easeOutCirc", easeOutCirc},
    Named{"easeInOutCirc", easeInOutCirc},
    Named{"easeInBounce", easeInBounce},
    Named{"easeOutBounce", easeOutBounce},
    Named{"easeInOutBounce", easeInOutBounce},
    Named{"easeInBack", easeInBack},
    Named{"easeOutBack", easeOutBack},
    Named{"easeInOutBack", easeInOutBack},
    Named{"easeInElastic", easeInElastic},
    Named{"easeOutElastic", easeOutElastic},
    Named{"easeInOutElastic", easeInOutElastic},
};

static_assert(kCurves.size() == static_cast<size_t>(Ease::InOutElastic) + 1);

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::span<const Named> all() { return kCurves; }

std::optional<Ease> easeNamed(std::string_view name) {
  for (size_t i = 0; i < kCurves.size(); ++i)
    if (kCurves[i].name == name) return static_cast<Ease>(i);
  for (size_t i = 0; i < kCurves.size(); ++i)
    if (sameIgnoringCase(kCurves[i].name, name)) return static_cast<Ease>(i);
  return std::nullopt;
}

std::optional<EaseFn> easeByName(std::string_view name) {
  if (auto e = easeNamed(name)) return curve(*e);
  return std::nullopt;
}

EaseFn curve(Ease e) { return kCurves[static_cast<size_t>(e)].fn; }

}  // namespace gloop::ease
