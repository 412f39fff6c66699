#pragma once
// Writes 16-bit mono PCM as a RIFF/WAVE file.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace gloop::synth {

// Throws std::runtime_error naming the file when it cannot be written.
void writeWav16Mono(const std::filesystem::path& path, const std::vector<std::int16_t>& samples,
                    int sampleRate);

}  // namespace gloop::synth
