#pragma once
// Decodes the game's sound files: RIFF/WAVE holding 8- or 16-bit PCM, mono or
// stereo, at any sample rate. Anything else is refused with a message that
// names the file and the fault, so a broken sound is found when it loads.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace gloop {

struct WavSound {
  int channels = 0;
  int sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved by channel
  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

// The highest sample rate read (what studio gear records at); past it a header is damaged.
inline constexpr std::uint32_t kMaxSampleRate = 768000;

// `name` is only used in error messages.
WavSound decodeWav(std::span<const std::uint8_t> bytes, const std::string& name);
WavSound loadWav(const std::filesystem::path& path);
// A sound file's bytes in one read (byte by byte through a stream buffer is
// slow on the page, where the music is read before the first frame).
std::vector<std::uint8_t> readSoundFile(const std::filesystem::path& path);

}  // namespace gloop
