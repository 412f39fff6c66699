#include "platform/audio/sound_stream.h"

namespace gloop {

SoundStream::SoundStream(Bytes ogg, std::string name, bool loop)
    : ogg_(std::move(ogg)), reader_(std::in_place_type<VorbisReader>, *ogg_, std::move(name)), loop_(loop) {}

SoundStream::SoundStream(Bytes ogg, VorbisReader opened, bool loop)
    : ogg_(std::move(ogg)), reader_(std::in_place_type<VorbisReader>, std::move(opened)), loop_(loop) {}

SoundStream::SoundStream(const std::filesystem::path& wav, bool loop)
    : reader_(std::in_place_type<WavReader>, wav), loop_(loop) {}

int SoundStream::channels() const {
  return std::visit([](const auto& r) { return r.channels(); }, reader_);
}

int SoundStream::sampleRate() const {
  return std::visit([](const auto& r) { return r.sampleRate(); }, reader_);
}

std::size_t SoundStream::next(std::span<std::int16_t> out) {
  return std::visit(
      [&](auto& reader) {
        const auto channels = static_cast<std::size_t>(reader.channels());
        const std::size_t want = out.size() / channels;
        std::size_t got = 0;
        bool rewound = false;
        while (got < want && !ended_) {
          const std::size_t read = reader.read(out.subspan(got * channels, (want - got) * channels));
          got += read;
          if (got == want) break;
          // The end of the file. A loop goes on from its start within the same
          // slice; one with no samples at all ends (a Vorbis stream is refused by
          // the read after the rewind).
          if (loop_ && !(rewound && read == 0)) {
            reader.rewind();
            rewound = true;
          } else {
            ended_ = true;
          }
        }
        return got;
      },
      reader_);
}

}  // namespace gloop
