#include "platform/audio/wav.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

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

}  // namespace

WavSound decodeWav(std::span<const std::uint8_t> bytes, const std::string& name) {
  auto fail = [&](const std::string& what) { throw std::runtime_error(name + ": bad WAV file: " + what); };
  if (bytes.size() < 12) fail("too short for a RIFF header (" + std::to_string(bytes.size()) + " bytes)");
  if (!tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) fail("not a RIFF/WAVE file");

  std::optional<std::span<const std::uint8_t>> fmt;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t at = 12;
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) fail("truncated chunk header at byte " + std::to_string(at));
    const std::uint32_t size = u32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (size > bytes.size() - body) {
      std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
      fail("chunk '" + id + "' at byte " + std::to_string(at) + " claims " + std::to_string(size) +
           " bytes but only " + std::to_string(bytes.size() - body) + " remain");
    }
    auto chunk = bytes.subspan(body, size);
    if (tagIs(bytes, at, "fmt ") && !fmt) fmt = chunk;
    if (tagIs(bytes, at, "data") && !data) data = chunk;
    at = body + size + (size & 1u);  // chunks are padded to an even length
  }
  if (!fmt) fail("no fmt chunk");
  if (!data) fail("no data chunk");

  const Format f = readFormat(*fmt, fail);
  if (data->size() % f.blockAlign != 0) {
    fail("data size " + std::to_string(data->size()) + " is not a whole number of " +
         std::to_string(f.blockAlign) + "-byte frames");
  }

  WavSound out;
  out.channels = f.channels;
  out.sampleRate = static_cast<int>(f.rate);
  const std::size_t count = data->size() / (f.bits / 8);
  out.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    out.samples[i] = f.bits == 8 ? static_cast<int16_t>(((*data)[i] - 128) * 256)
                                 : static_cast<int16_t>(u16(*data, i * 2));
  }
  return out;
}

std::vector<std::uint8_t> readSoundFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path.string() + ": cannot open sound file");
  std::vector<std::uint8_t> bytes;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
    bytes.insert(bytes.end(), chunk, chunk + in.gcount());
  if (in.bad()) throw std::runtime_error(path.string() + ": cannot read sound file");
  return bytes;
}

WavSound loadWav(const std::filesystem::path& path) { return decodeWav(readSoundFile(path), path.string()); }

}  // namespace gloop
