/*
 * Computes the functions in three steps: shrink the argument to a small range, evaluate a short
 * polynomial there, then undo the shrinking. sin and cos share reduce() and two kernels, atan2
 * rests on atanPositive, and exp2 and pow are built on exp and log. Constants split into a high
 * and a low part carry more digits than one double holds, so the order of the additions matters
 * and must not be rearranged. There is no state, and special values are handled before the general
 * path.
 */
#include "platform/portable_math.h"

#include <cmath>
#include <limits>

namespace gloop::portable {

namespace {

// Series coefficients, each the exact rational rounded once.
// sin: -1/3!, 1/5!, ...; cos: 1/4!, -1/6!, ...
constexpr double kSin[] = {-0x1.5555555555555p-3,  0x1.1111111111111p-7,   -0x1.a01a01a01a01ap-13,
                           0x1.71de3a556c734p-19,  -0x1.ae64567f544e4p-26, 0x1.6124613a86d09p-33,
                           -0x1.ae7f3e733b81fp-41, 0x1.952c77030ad4ap-49};
constexpr double kCos[] = {0x1.5555555555555p-5,   -0x1.6c16c16c16c17p-10, 0x1.a01a01a01a01ap-16,
                           -0x1.27e4fb7789f5cp-22, 0x1.1eed8eff8d898p-29,  -0x1.93974a8c07c9dp-37,
                           0x1.ae7f3e733b81fp-45,  -0x1.6827863b97d97p-53};
// exp: 1/2!, 1/3!, ..., 1/13!
constexpr double kExp[] = {0x1p-1,
                           0x1.5555555555555p-3,
                           0x1.5555555555555p-5,
                           0x1.1111111111111p-7,
                           0x1.6c16c16c16c17p-10,
                           0x1.a01a01a01a01ap-13,
                           0x1.a01a01a01a01ap-16,
                           0x1.71de3a556c734p-19,
                           0x1.27e4fb7789f5cp-22,
                           0x1.ae64567f544e4p-26,
                           0x1.1eed8eff8d898p-29,
                           0x1.6124613a86d09p-33};
// log: 1/3, 1/5, ..., 1/23 (the series of 2 atanh s)
constexpr double kLog[] = {0x1.5555555555555p-2, 0x1.999999999999ap-3, 0x1.2492492492492p-3,
                           0x1.c71c71c71c71cp-4, 0x1.745d1745d1746p-4, 0x1.3b13b13b13b14p-4,
                           0x1.1111111111111p-4, 0x1.e1e1e1e1e1e1ep-5, 0x1.af286bca1af28p-5,
                           0x1.8618618618618p-5, 0x1.642c8590b2164p-5};
// atan: -1/3, 1/5, ..., 1/49
constexpr double kAtan[] = {
    -0x1.5555555555555p-2, 0x1.999999999999ap-3, -0x1.2492492492492p-3, 0x1.c71c71c71c71cp-4,
    -0x1.745d1745d1746p-4, 0x1.3b13b13b13b14p-4, -0x1.1111111111111p-4, 0x1.e1e1e1e1e1e1ep-5,
    -0x1.af286bca1af28p-5, 0x1.8618618618618p-5, -0x1.642c8590b2164p-5, 0x1.47ae147ae147bp-5,
    -0x1.2f684bda12f68p-5, 0x1.1a7b9611a7b96p-5, -0x1.0842108421084p-5, 0x1.f07c1f07c1f08p-6,
    -0x1.d41d41d41d41dp-6, 0x1.bacf914c1badp-6,  -0x1.a41a41a41a41ap-6, 0x1.8f9c18f9c18fap-6,
    -0x1.7d05f417d05f4p-6, 0x1.6c16c16c16c17p-6, -0x1.5c9882b931057p-6, 0x1.4e5e0a72f0539p-6};

// pi/2 in three parts whose products with a whole number below 2^20 are exact.
constexpr double kPio2A = 0x1.921fb544p+0, kPio2B = 0x1.0b4611a6p-34, kPio2C = 0x1.3198a2e037p-69;
// Only picks the nearest quarter turn; its rounding does not enter the remainder, which is formed
// from the split pi/2.
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kTwoPi = 0x1.921fb54442d18p+2;
// ln 2 in two parts (the first times an exponent is exact).
constexpr double kLn2Hi = 0x1.62e42feep-1, kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kLn2 = 0x1.62e42fefa39efp-1, kInvLn2 = 0x1.71547652b82fep+0;
constexpr double kSqrtHalf = 0x1.6a09e667f3bcdp-1;
// atan of 0.5, 1, 1.5 and pi/2, pi as a double plus what it leaves out.
constexpr double kAtanHalfHi = 0x1.dac670561bb4fp-2, kAtanHalfLo = 0x1.a2b7f222f65e2p-56;
constexpr double kAtanOneHi = 0x1.921fb54442d18p-1, kAtanOneLo = 0x1.1a62633145c07p-55;
constexpr double kAtan15Hi = 0x1.f730bd281f69bp-1, kAtan15Lo = 0x1.007887af0cbbdp-56;
constexpr double kHalfPiHi = 0x1.921fb54442d18p+0, kHalfPiLo = 0x1.1a62633145c07p-54;
constexpr double kPiHi = 0x1.921fb54442d18p+1, kPiLo = 0x1.1a62633145c07p-53;

template <size_t N>
double horner(const double (&c)[N], double z) {
  // Evaluates c[0] + c[1] z + c[2] z^2 + ... from the highest coefficient down. The order of
  // operations is fixed, which keeps the rounding the same everywhere.
  double p = c[N - 1];
  for (size_t i = N - 1; i-- > 0;) p = p * z + c[i];
  return p;
}

// Both for |r| <= pi/4.
double sinKernel(double r) {
  double z = r * r;
  // The large term r is added last, so the rounding of the small correction hardly shows in the
  // result.
  return r + r * z * horner(kSin, z);
}
double cosKernel(double r) {
  double z = r * r;
  return 1 - 0.5 * z + z * z * horner(kCos, z);
}

// x = n pi/2 + r with |r| about pi/4 at most; returns n mod 4.
int reduce(double x, double& r) {
  // Written as a negation so that NaN, for which the comparison is false, enters this branch too.
  if (!(std::fabs(x) < 1e5)) {
    if (!std::isfinite(x)) {
      r = x - x;  // NaN
      return 0;
    }
    // Keeps n small enough for the exact products below: 1e5 * 2/pi is about 63662, well under
    // 2^20.
    x = std::fmod(x, kTwoPi);  // exact; far angles only lose what their double already lost
  }
  double n = std::nearbyint(x * kTwoOverPi);
  // Subtracted from the largest part to the smallest; joining the parts into one product would
  // lose the digits they exist to keep.
  r = ((x - n * kPio2A) - n * kPio2B) - n * kPio2C;
  // The mask also gives the right quadrant for negative n: -1 & 3 is 3, so sin(-pi/2) takes the
  // default case and returns -cosKernel(r), about -1.
  return static_cast<int>(static_cast<long long>(n) & 3);
}

// |t| <= 7/16.
double atanKernel(double t) {
  double z = t * t;
  return t + t * z * horner(kAtan, z);
}

double atanPositive(double a) {
  if (a < 7.0 / 16) return atanKernel(a);
  if (a < 11.0 / 16) return kAtanHalfHi + (atanKernel((2 * a - 1) / (2 + a)) + kAtanHalfLo);
  if (a < 19.0 / 16) return kAtanOneHi + (atanKernel((a - 1) / (a + 1)) + kAtanOneLo);
  if (a < 39.0 / 16) return kAtan15Hi + (atanKernel((a - 1.5) / (1 + 1.5 * a)) + kAtan15Lo);
  // Past this point 1/a is too small to change the rounded result; an infinite quotient from atan2
  // also ends here.
  if (a > 0x1p60) return kHalfPiHi;
  // From atan a = pi/2 - atan(1/a); here 1/a is at most 16/39, below 7/16.
  return kHalfPiHi + (atanKernel(-1 / a) + kHalfPiLo);
}

}  // namespace

double sin(double x) {
  double r = 0;
  // Each quarter turn swaps sine and cosine, with a sign: sin(r + pi/2) = cos r and sin(r + pi) =
  // -sin r.
  switch (reduce(x, r)) {
    case 0:
      return sinKernel(r);
    case 1:
      return cosKernel(r);
    case 2:
      return -sinKernel(r);
    default:
      return -cosKernel(r);
  }
}

double cos(double x) {
  double r = 0;
  // The same quadrants, one step ahead of sin: cos(r + pi/2) = -sin r.
  switch (reduce(x, r)) {
    case 0:
      return cosKernel(r);
    case 1:
      return -sinKernel(r);
    case 2:
      return -cosKernel(r);
    default:
      return sinKernel(r);
  }
}

double exp(double x) {
  if (x != x) return x;
  if (x > 709.78) return std::numeric_limits<double>::infinity();
  // Below this the true value is under half the smallest subnormal, so it rounds to 0. Both limits
  // also keep k within int.
  if (x < -745.2) return 0;
  double k = std::nearbyint(x * kInvLn2);
  // Writes x as k ln 2 + r, so that e^x = 2^k e^r. For x = 1, k is 1 and r about 0.3069, and 2 *
  // 1.3591 gives 2.718.
  double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln2 / 2
  return std::ldexp(1 + (r + r * r * horner(kExp, r)), static_cast<int>(k));
}

double exp2(double x) {
  if (x != x) return x;
  if (x > 1024) return std::numeric_limits<double>::infinity();
  if (x < -1080) return 0;
  // Splitting off the whole part makes whole powers exact: for x = 3 the rest is 0, exp(0) is 1,
  // and ldexp gives 8.
  double k = std::nearbyint(x);
  return std::ldexp(exp((x - k) * kLn2), static_cast<int>(k));
}

double log(double x) {
  if (x != x || x < 0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<double>::infinity();
  if (std::isinf(x)) return x;
  int e = 0;
  double m = std::frexp(x, &e);
  // Moves m into about [0.707, 1.414), around 1, where s stays below 0.172 in size and the series
  // converges fast. For x = 8, frexp gives 0.5 and 4; this makes them 1 and 3, so s is 0 and the
  // result is 3 ln 2.
  if (m < kSqrtHalf) {
    m *= 2;
    --e;
  }
  double s = (m - 1) / (m + 1);  // m - 1 is exact
  double z = s * s;
  double lm = 2 * s + 2 * s * z * horner(kLog, z);
  // The small terms are summed first and the exact product e * kLn2Hi comes last.
  return e * kLn2Hi + (lm + e * kLn2Lo);
}

double pow(double x, double y) {
  // Comes before the NaN test because, as in C, these cases give 1 even when the other argument is
  // NaN.
  if (y == 0 || x == 1) return 1;
  if (x != x || y != y) return x + y;
  if (x == 0) return y > 0 ? 0 : std::numeric_limits<double>::infinity();
  if (x < 0) {
    // A negative base has a real power only for a whole y; the sign then follows from y being odd.
    // pow(-2, 3) is -exp(3 log 2), about -8.
    if (std::nearbyint(y) != y) return std::numeric_limits<double>::quiet_NaN();
    double odd = std::fmod(y, 2.0) != 0 ? -1 : 1;
    return odd * exp(y * log(-x));
  }
  return exp(y * log(x));
}

double atan2(double y, double x) {
  if (x != x || y != y) return x + y;
  if (std::isinf(x) || std::isinf(y)) {
    // Two infinities count as a diagonal: pi/4, or 3 pi/4 when x is negative, with the sign of y.
    if (std::isinf(x) && std::isinf(y)) return std::copysign(x > 0 ? kAtanOneHi : 3 * kAtanOneHi, y);
    if (std::isinf(y)) return std::copysign(kHalfPiHi, y);
    return x > 0 ? std::copysign(0.0, y) : std::copysign(kPiHi, y);
  }
  // signbit tells -0 from +0 in x, so a zero y gives pi for x = -0 and y itself for x = +0.
  if (y == 0) return std::signbit(x) ? std::copysign(kPiHi, y) : y;
  if (x == 0) return std::copysign(kHalfPiHi, y);
  double a = atanPositive(std::fabs(y / x));
  // Mirrors the angle into the left half-plane, with the low part of pi folded in first. For y =
  // 1, x = -1, a is pi/4 and becomes 3 pi/4.
  if (x < 0) a = kPiHi - (a - kPiLo);
  return std::copysign(a, y);
}

}  // namespace gloop::portable
