#include "platform/audio/slice_ahead.h"

#include <algorithm>
#include <utility>

namespace gloop {

SliceAhead::SliceAhead(SoundStream sound, std::size_t sliceFrames)
    : sound_(std::move(sound)),
      sliceFrames_(std::max<std::size_t>(sliceFrames, 1)),
      slice_(sliceFrames_ * static_cast<std::size_t>(sound_.channels())) {}

std::size_t SliceAhead::left() const {
  if (fault_ || sound_.ended()) return 0;
  return sliceFrames_ - filled_;
}

void SliceAhead::decode(std::size_t frames) {
  const std::size_t want = std::min(frames, left());
  if (want == 0) return;
  const auto channels = static_cast<std::size_t>(sound_.channels());
  try {
    // Fewer only where a sound that does not loop ends: then the slice is whole.
    filled_ += sound_.next(std::span(slice_).subspan(filled_ * channels, want * channels));
  } catch (const std::exception&) {
    fault_ = std::current_exception();
  }
}

std::span<const std::int16_t> SliceAhead::take() {
  decode(left());
  if (fault_) {
    filled_ = 0;
    std::rethrow_exception(std::exchange(fault_, nullptr));
  }
  const std::size_t frames = std::exchange(filled_, 0);
  return std::span<const std::int16_t>(slice_).first(frames * static_cast<std::size_t>(sound_.channels()));
}

}  // namespace gloop
