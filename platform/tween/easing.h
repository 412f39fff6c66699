#pragma once
// Penner's easing equations as curves of normalised progress: f(0) = 0, f(1) = 1
// (elastic, back and spring overshoot on the way; punch starts and ends at 0).
// The names are the ones tween requests use ("easeOutExpo", "linear", ...).
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace gloop {

// The curves by value, for typed requests; in the order of ease::all().
enum class Ease : uint8_t {
  Linear,
  Spring,
  Punch,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBounce,
  OutBounce,
  InOutBounce,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
};

}  // namespace gloop

namespace gloop::ease {

using EaseFn = double (*)(double t);

double linear(double t);
double spring(double t);
double punch(double t);  // 2^(-10t) sin(2 pi t / 0.3): a shake that dies away, 0 at both ends

double easeInQuad(double t);
double easeOutQuad(double t);
double easeInOutQuad(double t);
double easeInCubic(double t);
double easeOutCubic(double t);
double easeInOutCubic(double t);
double easeInQuart(double t);
double easeOutQuart(double t);
double easeInOutQuart(double t);
double easeInQuint(double t);
double easeOutQuint(double t);
double easeInOutQuint(double t);
double easeInSine(double t);
double easeOutSine(double t);
double easeInOutSine(double t);
double easeInExpo(double t);
double easeOutExpo(double t);
double easeInOutExpo(double t);
double easeInCirc(double t);
double easeOutCirc(double t);
double easeInOutCirc(double t);
double easeInBounce(double t);
double easeOutBounce(double t);
double easeInOutBounce(double t);
double easeInBack(double t);
double easeOutBack(double t);
double easeInOutBack(double t);
double easeInElastic(double t);
double easeOutElastic(double t);
double easeInOutElastic(double t);

struct Named {
  std::string_view name;
  EaseFn fn;
};
// Every curve with its name, for lookups and tests.
std::span<const Named> all();

// The curve of that name; exact spelling first, then ignoring case.
std::optional<EaseFn> easeByName(std::string_view name);
std::optional<Ease> easeNamed(std::string_view name);

EaseFn curve(Ease e);

}  // namespace gloop::ease

namespace gloop {
using ease::curve;
using ease::easeByName;
using ease::EaseFn;
}  // namespace gloop
