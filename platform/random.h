#pragma once
// Draws from the engine's generator that come out the same on every target.
// std::mt19937 is the same everywhere, but the standard distributions are not
// (libstdc++ and libc++ map its numbers differently), so a seeded run on the
// page would play otherwise than natively. These follow libstdc++'s mapping,
// so the native game plays as it always has.
#include <cstdint>
#include <random>

namespace gloop {

// Uniform in [0, 1): two draws make the 53 bits of a double.
double drawUnit(std::mt19937& g);
// Uniform in [lo, hiExclusive); lo when the range is empty.
int drawBelow(std::mt19937& g, int lo, int hiExclusive);

}  // namespace gloop
