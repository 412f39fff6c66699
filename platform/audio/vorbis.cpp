#include "platform/audio/vorbis.h"

#include <algorithm>
#include <array>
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
// the last page is not marked as the end of the stream). Gives the stream's
// second packet, the comment header, and where each page starts.
struct Pages {
  std::vector<std::uint8_t> comments;
  std::vector<std::size_t> starts;
};

Pages checkPages(std::span<const std::uint8_t> b, const auto& fail) {
  constexpr std::size_t kHeader = 27;
  constexpr std::uint8_t kLastPage = 0x04;
  std::size_t at = 0;
  bool last = false;
  Pages pages;
  std::vector<std::uint8_t>& packet = pages.comments;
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
    pages.starts.push_back(at);
    at = end;
  }
  if (!last) fail("truncated: the stream ends without its last Ogg page");
  return pages;
}

// An Ogg page's checksum holds (CRC-32, polynomial 0x04c11db7, over the page
// with its checksum field read as zeros).
bool checksumHolds(std::span<const std::uint8_t> page) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int j = 0; j < 8; ++j) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const std::uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
  }
  const std::uint32_t goal = page[22] | (std::uint32_t{page[23]} << 8) | (std::uint32_t{page[24]} << 16) |
                             (std::uint32_t{page[25]} << 24);
  return crc == goal;
}

// The stream's length as stb_vorbis_stream_length_in_samples gives it, from the
// pages already walked rather than by its search of the file's last 64 KB byte by
// byte (a long pause on the page): the granule position of the last page there
// whose version and checksum hold. Not found (nor known), it is 0 and that call
// would leave VORBIS_cant_find_last_page for the read that reaches the end.
struct Length {
  std::uint32_t frames = 0;
  bool found = false;
};

Length streamLength(std::span<const std::uint8_t> b, const Pages& pages, std::size_t firstAudioPage) {
  constexpr std::size_t kSearched = 65536;
  const std::size_t from =
      b.size() >= kSearched && b.size() - kSearched >= firstAudioPage ? b.size() - kSearched : firstAudioPage;
  for (std::size_t k = pages.starts.size(); k-- > 0 && pages.starts[k] >= from;) {
    const std::size_t at = pages.starts[k];
    const std::size_t end = k + 1 < pages.starts.size() ? pages.starts[k + 1] : b.size();
    if (b[at + 4] != 0 || !checksumHolds(b.subspan(at, end - at))) continue;
    std::uint32_t lo = 0, hi = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      lo |= std::uint32_t{b[at + 6 + i]} << (8 * i);
      hi |= std::uint32_t{b[at + 10 + i]} << (8 * i);
    }
    if (lo == 0xffffffffu && hi == 0xffffffffu) return {};
    return {hi ? 0xfffffffeu : lo, true};
  }
  return {};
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
  std::unique_ptr<char[]> arena;  // zeroed by memset: a vector's fill is a loop byte by byte on the page
  std::size_t arenaSize = 0;
  std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> v{nullptr, &stb_vorbis_close};
  int channels = 0;
  int sampleRate = 0;
  std::size_t length = 0;
  std::size_t done = 0;  // frames read since the start
  std::vector<float> block;
  // An error stb_vorbis would hold from the stream's opening until it is next asked for one.
  int pending = VORBIS__no_error;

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
  const Pages pages = checkPages(bytes, fail);
  const std::vector<std::uint8_t>& comments = pages.comments;
  checkComments(comments, fail);

  // Doubled until the setup fits; the comments always fit in the first.
  s.arenaSize = kFirstArena + 8 * comments.size();
  for (;;) {
    int error = 0;
    s.arena.reset(new char[s.arenaSize]());
    stb_vorbis_alloc alloc{s.arena.get(), static_cast<int>(s.arenaSize)};
    s.v.reset(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc));
    if (s.v) break;
    if (error != VORBIS_outofmem) fail(vorbisError(error));
    if (s.arenaSize * 2 > kMaxArena)
      fail("its setup needs more than " + std::to_string(kMaxArena >> 20) + " MB (a damaged header)");
    s.arenaSize *= 2;
  }
  // stb_vorbis searches a codebook of up to 8 entries (or one with no codeword
  // past 10 bits) one codeword at a time, masking by `(1 << length) - 1`, which
  // overflows int at 31 bits. No sound codebook that small has so long a
  // codeword (8 entries need at most 7 bits): such a setup is damaged, and is
  // refused before any audio reaches the search.
  for (int i = 0; i < s.v->codebook_count; ++i) {
    const Codebook& c = s.v->codebooks[i];
    const bool searchedInTurn = c.entries > 8 ? !c.sorted_codewords : c.codewords != nullptr;
    if (!searchedInTurn || !c.codewords || !c.codeword_lengths) continue;
    for (int e = 0; e < c.entries; ++e)
      if (c.codeword_lengths[e] != NO_CODE && c.codeword_lengths[e] >= 31)
        fail("damaged Vorbis setup header (codebook " + std::to_string(i) + " of " +
             std::to_string(c.entries) + " entries has a " + std::to_string(c.codeword_lengths[e]) +
             "-bit codeword)");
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
  const Length length = streamLength(bytes, pages, s.v->first_audio_page_offset);
  s.length = std::min<std::size_t>(length.frames, kMaxFrames);
  if (!length.found) s.pending = VORBIS_cant_find_last_page;
  s.block.resize(4096 * static_cast<std::size_t>(s.channels));
}

VorbisReader::~VorbisReader() = default;
VorbisReader::VorbisReader(VorbisReader&&) noexcept = default;
VorbisReader& VorbisReader::operator=(VorbisReader&&) noexcept = default;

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
      int e = stb_vorbis_get_error(s.v.get());
      if (e == VORBIS__no_error) e = s.pending;
      s.pending = VORBIS__no_error;
      if (e != VORBIS__no_error && e != VORBIS_unexpected_eof) s.fail(vorbisError(e));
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
