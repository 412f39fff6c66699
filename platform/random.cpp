#include "platform/random.h"

#include <cmath>

namespace gloop {

double drawUnit(std::mt19937& g) {
  double sum = static_cast<double>(g());
  sum += static_cast<double>(g()) * 4294967296.0;  // 2^32
  double r = sum / 18446744073709551616.0;         // 2^64
  // The sum can round up to 2^64.
  return r < 1.0 ? r : std::nextafter(1.0, 0.0);
}

int drawBelow(std::mt19937& g, int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  // Lemire's multiply-and-shift, rejecting the few low products that would bias it.
  auto span = static_cast<uint32_t>(static_cast<int64_t>(hiExclusive) - lo);
  uint64_t product = static_cast<uint64_t>(g()) * span;
  auto low = static_cast<uint32_t>(product);
  if (low < span) {
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<uint64_t>(g()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(product >> 32));
}

}  // namespace gloop
