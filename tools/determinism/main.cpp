// gloop-probe: for each function the game's state goes through (the portable
// elementary functions and the seeded draws), a fingerprint of its results over
// many arguments. Two builds that print the same lines compute alike.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

#include "platform/portable_math.h"
#include "platform/random.h"

namespace {

struct Fingerprint {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  void add(uint64_t bits) {
    for (int i = 0; i < 8; ++i) {
      h ^= (bits >> (8 * i)) & 0xff;
      h *= 1099511628211ull;
    }
  }
  void add(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    add(bits);
  }
};

// `f` of `n` arguments drawn uniformly from [lo, hi).
void probe(const char* name, double lo, double hi, const std::function<double(double)>& f) {
  std::mt19937 g(12345);
  Fingerprint fp;
  const int n = 100000;
  for (int i = 0; i < n; ++i) fp.add(f(lo + (hi - lo) * gloop::drawUnit(g)));
  std::printf("%s %016llx\n", name, static_cast<unsigned long long>(fp.h));
}

}  // namespace

int main() {
  namespace P = gloop::portable;
  probe("sin", -720, 720, [](double x) { return P::sin(x); });
  probe("cos", -720, 720, [](double x) { return P::cos(x); });
  probe("exp", -40, 40, [](double x) { return P::exp(x); });
  probe("exp2", -10, 1, [](double x) { return P::exp2(x); });
  probe("log", 1e-6, 1e3, [](double x) { return P::log(x); });
  probe("pow", 0, 1, [](double x) { return P::pow(x, 2.2); });
  probe("atan2", -5, 5, [](double x) { return P::atan2(x, 1.7 - x * x); });
  std::mt19937 g(7);
  Fingerprint ints;
  for (int i = 0; i < 100000; ++i) ints.add(static_cast<uint64_t>(gloop::drawBelow(g, -i % 50, 1 + i % 97)));
  std::printf("drawBelow %016llx\n", static_cast<unsigned long long>(ints.h));
  return 0;
}
