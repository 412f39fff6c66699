#pragma once
// A long Vorbis sound (the music) played a slice at a time: the file's samples
// in order and, for a loop, its first sample again right after its last, with
// nothing lost or doubled at the seam. Only the encoded file is held, never the
// whole sound's samples.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/vorbis.h"

namespace gloop {

class SoundStream {
 public:
  using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
  // `name` is only used in error messages.
  SoundStream(Bytes ogg, std::string name, bool loop);

  int channels() const { return reader_.channels(); }
  int sampleRate() const { return reader_.sampleRate(); }
  // Fills `out` (frames × channels) on from where the last slice ended; fewer
  // frames only once a sound that does not loop has ended. Throws on a damaged
  // stream, naming the file.
  std::size_t next(std::span<std::int16_t> out);
  // A sound that does not loop has given its last sample.
  bool ended() const { return ended_; }

 private:
  Bytes ogg_;
  VorbisReader reader_;
  bool loop_;
  bool ended_ = false;
};

}  // namespace gloop
