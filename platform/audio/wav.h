#pragma once
// Decodes the game's sound files: RIFF/WAVE holding 8- or 16-bit PCM, mono or
// stereo, at any sample rate. Anything else is refused with a message that
// names the file and the fault, so a broken sound is found when it loads.
#include <cstdint>
#include <filesystem>
#include <fstream>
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
// Reads a WAV file's samples from the file a slice at a time, so that a long
// sound (the music) is never held whole. Opening makes every check decodeWav
// makes, with the same messages, reading only the chunk headers and the format.
class WavReader {
 public:
  explicit WavReader(const std::filesystem::path& path);

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t lengthFrames() const { return frames_; }
  // Up to out.size() / channels() frames, interleaved; fewer only at the end
  // of the data, 0 once there.
  std::size_t read(std::span<std::int16_t> out);
  // Back to the first sample.
  void rewind();
  // What is left of the sound, at once.
  WavSound readAll();

 private:
  void seekAndRead(std::size_t at, std::span<std::uint8_t> out);

  std::string name_;
  std::ifstream in_;
  int channels_ = 0;
  int sampleRate_ = 0;
  std::uint16_t bits_ = 0;
  std::size_t frameBytes_ = 0;
  std::size_t dataAt_ = 0;
  std::size_t frames_ = 0;
  std::size_t at_ = 0;  // frames read since the start
  std::vector<std::uint8_t> raw_;
};

// A sound file's bytes in one read (byte by byte through a stream buffer is
// slow on the page, where the music is read before the first frame).
std::vector<std::uint8_t> readSoundFile(const std::filesystem::path& path);

}  // namespace gloop
