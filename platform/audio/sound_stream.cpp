#include "platform/audio/sound_stream.h"

namespace gloop {

SoundStream::SoundStream(Bytes ogg, std::string name, bool loop)
    : ogg_(std::move(ogg)), reader_(*ogg_, std::move(name)), loop_(loop) {}

std::size_t SoundStream::next(std::span<std::int16_t> out) {
  const auto channels = static_cast<std::size_t>(reader_.channels());
  const std::size_t want = out.size() / channels;
  std::size_t got = 0;
  while (got < want && !ended_) {
    got += reader_.read(out.subspan(got * channels, (want - got) * channels));
    if (got == want) break;
    // The end of the file. A loop goes on from its start within the same slice
    // (a stream with no samples at all is refused by the read after the rewind).
    if (loop_)
      reader_.rewind();
    else
      ended_ = true;
  }
  return got;
}

}  // namespace gloop
