/*
 * Builds the whole file in memory, a 44-byte header followed by the samples, and writes it in one
 * call; put16 and put32 emit the low byte first whatever the host's byte order.
 */
#include "tools/synth/wav_writer.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace gloop::synth {
namespace {

void put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

void writeWav16Mono(const std::filesystem::path& path, const std::vector<std::int16_t>& samples,
                    int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  std::string out = "RIFF";
  // The size leaves out the first 8 bytes, hence 36 of the 44 header bytes.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // One check after the write covers a failed open too, since writing to an unopened stream also
  // sets the error state.
  if (!file) throw std::runtime_error(path.string() + ": cannot write WAV file");
}

}  // namespace gloop::synth
