#pragma once
// The next slice of a long sound, decoded ahead a part at a time so that no
// frame need decode a whole one. The slices it gives are exactly those of
// reading the sound a whole slice at a time: the same sizes and samples, the
// loop's seam and the short last slice of a sound that ends included.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "platform/audio/sound_stream.h"

namespace gloop {

class SliceAhead {
 public:
  SliceAhead(SoundStream sound, std::size_t sliceFrames);

  int channels() const { return sound_.channels(); }
  int sampleRate() const { return sound_.sampleRate(); }
  std::size_t sliceFrames() const { return sliceFrames_; }
  // Frames of the next slice still to decode: 0 once it is whole (or its
  // decoding failed).
  std::size_t left() const;
  // Up to `frames` more of the next slice, never past its end.
  void decode(std::size_t frames);
  // The whole next slice (frames × channels), what is left of it decoded now;
  // valid until the next decode, and the one after it begins. Throws what its
  // decoding met, naming the file, only now: when the slice is wanted, as
  // reading it whole just then would have.
  std::span<const std::int16_t> take();
  // The sound has ended and every sample of it has been taken.
  bool over() const { return sound_.ended() && filled_ == 0 && !fault_; }

 private:
  SoundStream sound_;
  std::size_t sliceFrames_;
  std::vector<std::int16_t> slice_;
  std::size_t filled_ = 0;  // frames
  std::exception_ptr fault_;
};

}  // namespace gloop
