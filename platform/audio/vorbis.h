#pragma once
// Decodes Ogg Vorbis (what the page ships to keep its download small) into the
// same 16-bit samples as a WAV file. A cut-short or damaged file is refused with
// a message that names the file and the fault.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/wav.h"

namespace gloop {

// Decodes a Vorbis stream a slice at a time, so that a long sound (the music)
// need not be decoded whole before it plays. Opening checks what can be checked
// up front (the Ogg pages, the headers, the format); a fault further in is
// thrown by the read that meets it. The bytes must outlive the reader.
class VorbisReader {
 public:
  // `name` is only used in error messages.
  VorbisReader(std::span<const std::uint8_t> bytes, std::string name);
  ~VorbisReader();
  VorbisReader(const VorbisReader&) = delete;
  VorbisReader& operator=(const VorbisReader&) = delete;
  VorbisReader(VorbisReader&&) noexcept;
  VorbisReader& operator=(VorbisReader&&) noexcept;

  int channels() const;
  int sampleRate() const;
  // The stream's length as its last page gives it (reading may stop short of it).
  std::size_t lengthFrames() const;
  // Up to out.size() / channels() frames, interleaved; fewer only at the end
  // of the stream, 0 once there.
  std::size_t read(std::span<std::int16_t> out);
  // Back to the first sample: the next reads give the same samples again.
  void rewind();
  // What is left of the stream, at once.
  WavSound readAll();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// The whole stream at once. `name` is only used in error messages.
WavSound decodeVorbis(std::span<const std::uint8_t> bytes, const std::string& name);
WavSound loadVorbis(const std::filesystem::path& path);

}  // namespace gloop
