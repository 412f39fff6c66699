#pragma once
// A long sound (the music) played a slice at a time: the file's samples in
// order and, for a loop, its first sample again right after its last, with
// nothing lost or doubled at the seam. A Vorbis sound holds only its encoded
// file, a WAV sound reads its file a slice at a time: never the whole sound's
// samples.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/audio/vorbis.h"
#include "platform/audio/wav.h"

namespace gloop {

class SoundStream {
 public:
  using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
  // `name` is only used in error messages.
  SoundStream(Bytes ogg, std::string name, bool loop);
  // The reader already opened on `ogg` (at its start), so that it is not opened twice.
  SoundStream(Bytes ogg, VorbisReader opened, bool loop);
  // A WAV file, checked when opened as decodeWav checks it.
  SoundStream(const std::filesystem::path& wav, bool loop);

  int channels() const;
  int sampleRate() const;
  // Fills `out` (frames × channels) on from where the last slice ended; fewer
  // frames only once a sound that does not loop has ended. Throws on a damaged
  // stream, naming the file.
  std::size_t next(std::span<std::int16_t> out);
  // A sound that does not loop has given its last sample.
  bool ended() const { return ended_; }

 private:
  Bytes ogg_;
  std::variant<VorbisReader, WavReader> reader_;
  bool loop_;
  bool ended_ = false;
};

}  // namespace gloop
