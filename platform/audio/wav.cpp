#include "platform/audio/wav.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace gloop {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
  }
  return true;
}

struct Format {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

Format readFormat(std::span<const std::uint8_t> fmt, const auto& fail) {
  if (fmt.size() < 16) fail("fmt chunk is " + std::to_string(fmt.size()) + " bytes, needs at least 16");
  Format f{u16(fmt, 0), u16(fmt, 2), u32(fmt, 4), u16(fmt, 12), u16(fmt, 14)};
  if (f.tag == kFormatExtensible) {
    // The real format is the first two bytes of the sub-format GUID.
    if (fmt.size() < 40) fail("extensible fmt chunk is " + std::to_string(fmt.size()) + " bytes, needs 40");
    f.tag = u16(fmt, 24);
  }
  if (f.tag != kFormatPcm) fail("unsupported format " + std::to_string(f.tag) + " (only PCM is read)");
  if (f.channels == 0) fail("zero channels");
  if (f.channels > 2) fail(std::to_string(f.channels) + " channels (only mono and stereo are read)");
  if (f.rate == 0) fail("zero sample rate");
  if (f.rate > kMaxSampleRate)
    fail("sample rate " + std::to_string(f.rate) + " Hz (at most " + std::to_string(kMaxSampleRate) +
         " is read)");
  if (f.bits != 8 && f.bits != 16) fail(std::to_string(f.bits) + "-bit samples (only 8 and 16 are read)");
  if (f.blockAlign != f.channels * f.bits / 8) {
    fail("block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
         " channels of " + std::to_string(f.bits) + " bits");
  }
  return f;
}

// Where a file's samples lie. `read(at, n)` gives the n bytes at `at` of a file of
// `size` bytes, so that a file on disk is checked without reading its samples.
struct Layout {
  Format format;
  std::size_t dataAt = 0;
  std::size_t dataSize = 0;
};

template <class Read, class Fail>
Layout readLayout(std::size_t size, const Read& read, const Fail& fail) {
  if (size < 12) fail("too short for a RIFF header (" + std::to_string(size) + " bytes)");
  const std::vector<std::uint8_t> head = read(0, 12);
  if (!tagIs(head, 0, "RIFF") || !tagIs(head, 8, "WAVE")) fail("not a RIFF/WAVE file");

  std::optional<std::vector<std::uint8_t>> fmt;
  std::optional<Layout> data;
  std::size_t at = 12;
  while (at < size) {
    if (size - at < 8) fail("truncated chunk header at byte " + std::to_string(at));
    const std::vector<std::uint8_t> header = read(at, 8);
    const std::uint32_t chunkSize = u32(header, 4);
    const std::size_t body = at + 8;
    if (chunkSize > size - body) {
      std::string id(reinterpret_cast<const char*>(header.data()), 4);
      fail("chunk '" + id + "' at byte " + std::to_string(at) + " claims " + std::to_string(chunkSize) +
           " bytes but only " + std::to_string(size - body) + " remain");
    }
    // The format needs at most its first 40 bytes (the extensible form's).
    if (tagIs(header, 0, "fmt ") && !fmt) fmt = read(body, std::min<std::size_t>(chunkSize, 40));
    if (tagIs(header, 0, "data") && !data) data = Layout{{}, body, chunkSize};
    at = body + chunkSize + (chunkSize & 1u);  // chunks are padded to an even length
  }
  if (!fmt) fail("no fmt chunk");
  if (!data) fail("no data chunk");

  data->format = readFormat(*fmt, fail);
  if (data->dataSize % data->format.blockAlign != 0) {
    fail("data size " + std::to_string(data->dataSize) + " is not a whole number of " +
         std::to_string(data->format.blockAlign) + "-byte frames");
  }
  return *data;
}

void toSamples(std::span<const std::uint8_t> raw, std::uint16_t bits, std::span<std::int16_t> out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = bits == 8 ? static_cast<int16_t>((raw[i] - 128) * 256) : static_cast<int16_t>(u16(raw, i * 2));
  }
}

}  // namespace

WavSound decodeWav(std::span<const std::uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& what) { throw std::runtime_error(name + ": bad WAV file: " + what); };
  auto read = [&](std::size_t at, std::size_t n) {
    const auto part = bytes.subspan(at, n);
    return std::vector<std::uint8_t>(part.begin(), part.end());
  };
  const Layout l = readLayout(bytes.size(), read, fail);
  WavSound out;
  out.channels = l.format.channels;
  out.sampleRate = static_cast<int>(l.format.rate);
  out.samples.resize(l.dataSize / (l.format.bits / 8));
  toSamples(bytes.subspan(l.dataAt, l.dataSize), l.format.bits, out.samples);
  return out;
}

WavReader::WavReader(const std::filesystem::path& path) : name_(path.string()), in_(path, std::ios::binary) {
  if (!in_) throw std::runtime_error(name_ + ": cannot open sound file");
  in_.seekg(0, std::ios::end);
  const auto end = in_.tellg();
  if (end < 0) throw std::runtime_error(name_ + ": cannot read sound file");
  auto fail = [&](const std::string& what) { throw std::runtime_error(name_ + ": bad WAV file: " + what); };
  auto read = [&](std::size_t at, std::size_t n) {
    std::vector<std::uint8_t> b(n);
    seekAndRead(at, b);
    return b;
  };
  const Layout l = readLayout(static_cast<std::size_t>(end), read, fail);
  channels_ = l.format.channels;
  sampleRate_ = static_cast<int>(l.format.rate);
  bits_ = l.format.bits;
  frameBytes_ = l.format.blockAlign;
  dataAt_ = l.dataAt;
  frames_ = l.dataSize / frameBytes_;
  rewind();
}

void WavReader::seekAndRead(std::size_t at, std::span<std::uint8_t> out) {
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(at));
  in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!in_ || static_cast<std::size_t>(in_.gcount()) != out.size())
    throw std::runtime_error(name_ + ": cannot read sound file");
}

std::size_t WavReader::read(std::span<std::int16_t> out) {
  const auto channels = static_cast<std::size_t>(channels_);
  const std::size_t frames = std::min(out.size() / channels, frames_ - at_);
  if (frames == 0) return 0;
  raw_.resize(frames * frameBytes_);
  seekAndRead(dataAt_ + at_ * frameBytes_, raw_);
  toSamples(raw_, bits_, out.first(frames * channels));
  at_ += frames;
  return frames;
}

void WavReader::rewind() { at_ = 0; }

WavSound WavReader::readAll() {
  WavSound out;
  out.channels = channels_;
  out.sampleRate = sampleRate_;
  out.samples.resize((frames_ - at_) * static_cast<std::size_t>(channels_));
  read(out.samples);
  return out;
}

std::vector<std::uint8_t> readSoundFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open sound file");
  std::vector<std::uint8_t> bytes;
  // Sized once: growing as it goes copies the music's bytes over and over.
  std::error_code ec;
  if (const auto size = std::filesystem::file_size(path, ec); !ec && size <= bytes.max_size())
    bytes.reserve(static_cast<std::size_t>(size));
  // Of the vector's own type, so that inserting it is one copy, not a loop byte by byte.
  std::uint8_t chunk[1 << 16];
  while (in.read(reinterpret_cast<char*>(chunk), sizeof chunk) || in.gcount() > 0)
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
  if (in.bad()) throw std::runtime_error(path.string() + ": cannot read sound file");
  return bytes;
}

WavSound loadWav(const std::filesystem::path& path) { return decodeWav(readSoundFile(path), path.string()); }

}  // namespace gloop
