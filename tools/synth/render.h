#pragma once
// Turns a sound recipe into samples.
#include <cstdint>
#include <vector>

#include "tools/synth/recipe.h"

namespace gloop::synth {

// The mix at `sampleRate`, before levelling. A looping sound is exactly its
// length long, with every tail that runs past the end wrapped to the start, so
// it repeats without a seam.
std::vector<float> renderSound(const Sound& sound, int sampleRate);

// 16-bit samples whose loudest one reaches `volume` of full scale.
std::vector<std::int16_t> levelToPcm16(const std::vector<float>& mix, double volume);

}  // namespace gloop::synth
