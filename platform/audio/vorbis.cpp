#include "platform/audio/vorbis.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

// stb_vorbis is its own implementation: compiled here and nowhere else. It is
// old C and not written for our warnings.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_vorbis.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gloop {
namespace {

const char* vorbisError(int code) {
  switch (code) {
    case VORBIS_outofmem:
      return "out of memory";
    case VORBIS_feature_not_supported:
      return "uses a Vorbis feature stb_vorbis does not read (floor 0)";
    case VORBIS_too_many_channels:
      return "too many channels";
    case VORBIS_unexpected_eof:
      return "ends in the middle of its headers";
    case VORBIS_invalid_setup:
      return "damaged Vorbis setup header";
    case VORBIS_invalid_stream:
      return "damaged Vorbis stream";
    case VORBIS_missing_capture_pattern:
      return "damaged Ogg page (no OggS capture pattern)";
    case VORBIS_invalid_stream_structure_version:
      return "unknown Ogg page version";
    case VORBIS_continued_packet_flag_invalid:
      return "damaged Ogg page (bad continued-packet flag)";
    case VORBIS_incorrect_stream_serial_number:
      return "more than one Ogg stream";
    case VORBIS_invalid_first_page:
      return "the first Ogg page is not a Vorbis header";
    case VORBIS_bad_packet_type:
      return "damaged Vorbis header packet";
    case VORBIS_cant_find_last_page:
      return "no last Ogg page";
    case VORBIS_ogg_skeleton_not_supported:
      return "an Ogg skeleton stream (not read)";
    default:
      return "not a Vorbis stream";
  }
}

// stb_vorbis decodes whatever is there and stops quietly at a cut; walking the
// Ogg pages first finds a file that was cut short (a page runs past the end, or
// the last page is not marked as the end of the stream).
void checkPages(std::span<const std::uint8_t> b, const auto& fail) {
  constexpr std::size_t kHeader = 27;
  constexpr std::uint8_t kLastPage = 0x04;
  std::size_t at = 0;
  bool last = false;
  while (at < b.size()) {
    if (b.size() - at < 4 || b[at] != 'O' || b[at + 1] != 'g' || b[at + 2] != 'g' || b[at + 3] != 'S') {
      fail(at == 0 ? std::string("not an Ogg file") : "no Ogg page at byte " + std::to_string(at));
    }
    if (last) fail("data after the last Ogg page, at byte " + std::to_string(at));
    if (b.size() - at < kHeader)
      fail("truncated: the Ogg page at byte " + std::to_string(at) + " is cut short");
    const std::size_t segments = b[at + 26];
    if (b.size() - at - kHeader < segments) {
      fail("truncated: the Ogg page at byte " + std::to_string(at) + " is cut short");
    }
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += b[at + kHeader + i];
    const std::size_t end = at + kHeader + segments + body;
    if (end > b.size()) {
      fail("truncated: the Ogg page at byte " + std::to_string(at) + " needs " + std::to_string(end - at) +
           " bytes but only " + std::to_string(b.size() - at) + " remain");
    }
    last = (b[at + 5] & kLastPage) != 0;
    at = end;
  }
  if (!last) fail("truncated: the stream ends without its last Ogg page");
}

}  // namespace

WavSound decodeVorbis(std::span<const std::uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& what) {
    throw std::runtime_error(name + ": bad Ogg Vorbis file: " + what);
  };
  if (bytes.empty()) fail("empty file");
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) fail("too large");
  checkPages(bytes, fail);

  int error = 0;
  std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> v(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr),
      &stb_vorbis_close);
  if (!v) fail(vorbisError(error));
  const stb_vorbis_info info = stb_vorbis_get_info(v.get());
  if (info.channels < 1 || info.channels > 2) {
    fail(std::to_string(info.channels) + " channels (only mono and stereo are read)");
  }
  if (info.sample_rate == 0) fail("zero sample rate");

  WavSound out;
  out.channels = info.channels;
  out.sampleRate = static_cast<int>(info.sample_rate);
  // The last page's position gives the exact length, which keeps a loop seamless.
  const unsigned length = stb_vorbis_stream_length_in_samples(v.get());
  out.samples.reserve(static_cast<std::size_t>(length) * static_cast<std::size_t>(info.channels));
  std::vector<short> block(4096 * static_cast<std::size_t>(info.channels));
  for (;;) {
    const int frames = stb_vorbis_get_samples_short_interleaved(v.get(), info.channels, block.data(),
                                                                static_cast<int>(block.size()));
    if (frames <= 0) break;
    out.samples.insert(out.samples.end(), block.begin(), block.begin() + frames * info.channels);
  }
  if (const int e = stb_vorbis_get_error(v.get()); e != VORBIS__no_error && e != VORBIS_unexpected_eof) {
    fail(vorbisError(e));
  }
  if (out.samples.empty()) fail("no audio in the stream");
  return out;
}

WavSound loadVorbis(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open sound file");
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error(path.string() + ": cannot read sound file");
  return decodeVorbis(bytes, path.string());
}

}  // namespace gloop
