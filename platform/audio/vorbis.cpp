#include "platform/audio/vorbis.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

// stb_vorbis is its own implementation: compiled here and nowhere else. It is
// old C and not written for our warnings (nor for UBSan's float casts: see
// platform/CMakeLists.txt). Samples are converted by us, never by stb_vorbis.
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
// the last page is not marked as the end of the stream). Returns the stream's
// second packet, the comment header.
std::vector<std::uint8_t> checkPages(std::span<const std::uint8_t> b, const auto& fail) {
  constexpr std::size_t kHeader = 27;
  constexpr std::uint8_t kLastPage = 0x04;
  std::size_t at = 0;
  bool last = false;
  std::vector<std::uint8_t> packet;
  int packets = 0;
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
    // A packet is its segments up to the first one shorter than 255 bytes.
    for (std::size_t i = 0, from = at + kHeader + segments; i < segments && packets < 2; ++i) {
      const std::size_t len = b[at + kHeader + i];
      if (packets == 1)
        packet.insert(packet.end(), b.begin() + static_cast<long>(from),
                      b.begin() + static_cast<long>(from + len));
      from += len;
      if (len < 255) ++packets;
    }
    last = (b[at + 5] & kLastPage) != 0;
    at = end;
  }
  if (!last) fail("truncated: the stream ends without its last Ogg page");
  return packet;
}

// stb_vorbis trusts the comment header's lengths: a huge one makes it allocate
// and read for seconds, and when that allocation fails its clean-up reads a
// null list. The game never reads comments, so a header whose lengths run past
// its own end is refused before stb_vorbis sees it.
void checkComments(const std::vector<std::uint8_t>& p, const auto& fail) {
  static constexpr std::uint8_t kTag[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
  if (p.size() < 7 || !std::equal(std::begin(kTag), std::end(kTag), p.begin()))
    return;  // stb_vorbis refuses it
  std::size_t at = 7;
  auto length = [&](const char* what) {
    if (p.size() - at < 4) fail(std::string("damaged comment header (cut short in its ") + what + ")");
    std::uint32_t v = static_cast<std::uint32_t>(p[at]) | (static_cast<std::uint32_t>(p[at + 1]) << 8) |
                      (static_cast<std::uint32_t>(p[at + 2]) << 16) |
                      (static_cast<std::uint32_t>(p[at + 3]) << 24);
    at += 4;
    return static_cast<std::size_t>(v);
  };
  auto text = [&](const char* what) {
    std::size_t len = length(what);
    if (len > p.size() - at)
      fail(std::string("damaged comment header (a ") + what + " of " + std::to_string(len) +
           " bytes in a header of " + std::to_string(p.size()) + ")");
    at += len;
  };
  text("vendor name");
  const std::size_t count = length("comment count");
  if (count > (p.size() - at) / 4)
    fail("damaged comment header (" + std::to_string(count) + " comments in a header of " +
         std::to_string(p.size()) + " bytes)");
  for (std::size_t i = 0; i < count; ++i) text("comment");
  if (at >= p.size() || (p[at] & 1) == 0) fail("damaged comment header (no framing bit)");
}

// stb_vorbis sets up in memory we hand it, so that no damaged setup header can
// leak what it allocated, free what it never allocated, or take more than this.
constexpr std::size_t kFirstArena = 256 * 1024;
constexpr std::size_t kMaxArena = 32 * 1024 * 1024;
// The longest sound read: ten minutes at 48 kHz. Past it the stream is damaged.
constexpr std::size_t kMaxFrames = 10 * 60 * 48000;

}  // namespace

struct VorbisReader::State {
  std::string name;
  std::vector<char> arena;
  std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> v{nullptr, &stb_vorbis_close};
  int channels = 0;
  int sampleRate = 0;
  std::size_t length = 0;
  std::size_t done = 0;  // frames read since the start
  std::vector<float> block;

  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(name + ": bad Ogg Vorbis file: " + what);
  }
};

VorbisReader::VorbisReader(std::span<const std::uint8_t> bytes, std::string name)
    : s_(std::make_unique<State>()) {
  State& s = *s_;
  s.name = std::move(name);
  auto fail = [&](const std::string& what) { s.fail(what); };
  if (bytes.empty()) fail("empty file");
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) fail("too large");
  const std::vector<std::uint8_t> comments = checkPages(bytes, fail);
  checkComments(comments, fail);

  // Doubled until the setup fits; the comments always fit in the first.
  s.arena.assign(kFirstArena + 8 * comments.size(), 0);
  for (;;) {
    int error = 0;
    stb_vorbis_alloc alloc{s.arena.data(), static_cast<int>(s.arena.size())};
    s.v.reset(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc));
    if (s.v) break;
    if (error != VORBIS_outofmem) fail(vorbisError(error));
    if (s.arena.size() * 2 > kMaxArena)
      fail("its setup needs more than " + std::to_string(kMaxArena >> 20) + " MB (a damaged header)");
    s.arena.assign(s.arena.size() * 2, 0);
  }
  const stb_vorbis_info info = stb_vorbis_get_info(s.v.get());
  if (info.channels < 1 || info.channels > 2) {
    fail(std::to_string(info.channels) + " channels (only mono and stereo are read)");
  }
  if (info.sample_rate == 0) fail("zero sample rate");
  if (info.sample_rate > kMaxSampleRate)
    fail("sample rate " + std::to_string(info.sample_rate) + " Hz (at most " +
         std::to_string(kMaxSampleRate) + " is read)");
  s.channels = info.channels;
  s.sampleRate = static_cast<int>(info.sample_rate);
  // The last page's position gives the exact length, which keeps a loop seamless.
  s.length = std::min<std::size_t>(stb_vorbis_stream_length_in_samples(s.v.get()), kMaxFrames);
  s.block.resize(4096 * static_cast<std::size_t>(s.channels));
}

VorbisReader::~VorbisReader() = default;

int VorbisReader::channels() const { return s_->channels; }
int VorbisReader::sampleRate() const { return s_->sampleRate; }
std::size_t VorbisReader::lengthFrames() const { return s_->length; }

std::size_t VorbisReader::read(std::span<std::int16_t> out) {
  State& s = *s_;
  const auto channels = static_cast<std::size_t>(s.channels);
  const std::size_t want = out.size() / channels;
  std::size_t got = 0;
  while (got < want) {
    // Floats, converted here: stb_vorbis' own 16-bit conversion overflows int on
    // the wild samples of a damaged stream.
    const std::size_t ask = std::min(want - got, s.block.size() / channels);
    const int frames = stb_vorbis_get_samples_float_interleaved(s.v.get(), s.channels, s.block.data(),
                                                                static_cast<int>(ask * channels));
    if (frames <= 0) {
      if (const int e = stb_vorbis_get_error(s.v.get()); e != VORBIS__no_error && e != VORBIS_unexpected_eof)
        s.fail(vorbisError(e));
      if (s.done == 0) s.fail("no audio in the stream");
      break;
    }
    const std::size_t n = static_cast<std::size_t>(frames) * channels;
    std::int16_t* dst = out.data() + got * channels;
    for (std::size_t i = 0; i < n; ++i) {
      const double scaled = std::clamp(static_cast<double>(s.block[i]) * 32768.0, -32768.0, 32767.0);
      dst[i] = scaled == scaled ? static_cast<std::int16_t>(std::nearbyint(scaled)) : 0;
    }
    got += static_cast<std::size_t>(frames);
    s.done += static_cast<std::size_t>(frames);
    if (s.done > kMaxFrames)
      s.fail("longer than " + std::to_string(kMaxFrames / 48000 / 60) + " minutes (a damaged stream)");
  }
  return got;
}

void VorbisReader::rewind() {
  if (!stb_vorbis_seek_start(s_->v.get())) s_->fail("cannot go back to its start");
  s_->done = 0;
}

WavSound decodeVorbis(std::span<const std::uint8_t> bytes, const std::string& name) {
  return VorbisReader(bytes, name).readAll();
}

WavSound VorbisReader::readAll() {
  WavSound out;
  out.channels = channels();
  out.sampleRate = sampleRate();
  const auto channels = static_cast<std::size_t>(out.channels);
  constexpr std::size_t kBlock = 4096;
  out.samples.reserve((lengthFrames() + kBlock) * channels);
  for (;;) {
    const std::size_t at = out.samples.size();
    out.samples.resize(at + kBlock * channels);
    const std::size_t frames = read(std::span(out.samples).subspan(at));
    out.samples.resize(at + frames * channels);
    if (frames < kBlock) break;
  }
  return out;
}

WavSound loadVorbis(const std::filesystem::path& path) {
  return decodeVorbis(readSoundFile(path), path.string());
}

}  // namespace gloop
