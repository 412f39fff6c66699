#include "platform/audio/wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/sound.h"
#include "tools/synth/wav_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void tag(Bytes& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

Bytes chunk(const char* id, const Bytes& body, std::uint32_t claimed = ~0u) {
  Bytes b;
  tag(b, id);
  put32(b, claimed == ~0u ? static_cast<std::uint32_t>(body.size()) : claimed);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
  return b;
}

Bytes fmtBody(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  Bytes b;
  put16(b, format);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * channels * bits / 8);
  put16(b, static_cast<std::uint16_t>(channels * bits / 8));
  put16(b, bits);
  return b;
}

Bytes riff(const std::vector<Bytes>& chunks) {
  Bytes body;
  tag(body, "WAVE");
  for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  tag(b, "RIFF");
  put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes samples16(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  return b;
}

TEST(Wav, Decodes16BitMonoPastOtherChunks) {
  // A LIST chunk of odd length before the data must be skipped with its pad byte.
  const auto bytes = riff({chunk("fmt ", fmtBody(1, 1, 22050, 16)), chunk("LIST", Bytes{1, 2, 3}),
                           chunk("data", samples16({0, 1000, -32768, 32767}))});
  const auto wav = gloop::decodeWav(bytes, "mono.wav");
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.sampleRate, 22050);
  EXPECT_EQ(wav.samples, (std::vector<std::int16_t>{0, 1000, -32768, 32767}));
  EXPECT_EQ(wav.frames(), 4u);
}

TEST(Wav, Decodes8BitStereoAsSigned16) {
  const auto bytes = riff({chunk("fmt ", fmtBody(1, 2, 8000, 8)), chunk("data", Bytes{128, 0, 255, 129})});
  const auto wav = gloop::decodeWav(bytes, "stereo.wav");
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.frames(), 2u);
  EXPECT_EQ(wav.samples, (std::vector<std::int16_t>{0, -32768, 32512, 256}));
}

TEST(Wav, DecodesExtensiblePcm) {
  Bytes fmt = fmtBody(0xFFFE, 1, 44100, 16);
  put16(fmt, 22);  // extension size
  put16(fmt, 16);  // valid bits
  put32(fmt, 4);   // channel mask
  put16(fmt, 1);   // sub-format: PCM, then the rest of the GUID
  fmt.insert(fmt.end(), 14, 0);
  const auto wav = gloop::decodeWav(riff({chunk("fmt ", fmt), chunk("data", samples16({7, -7}))}), "ext.wav");
  EXPECT_EQ(wav.samples, (std::vector<std::int16_t>{7, -7}));
}

TEST(Wav, ReadsWhatTheSynthWrites) {
  const auto path = std::filesystem::temp_directory_path() / "gloop_wav_round_trip.wav";
  const std::vector<std::int16_t> samples = {0, 12345, -12345, 32767, -32768};
  gloop::synth::writeWav16Mono(path, samples, 44100);
  const auto wav = gloop::loadWav(path);
  std::filesystem::remove(path);
  EXPECT_EQ(wav.sampleRate, 44100);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.samples, samples);
}

TEST(Wav, MissingFileNamesIt) {
  try {
    gloop::loadWav("/nonexistent/gloop/sound.wav");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/gloop/sound.wav"), std::string::npos) << e.what();
  }
}

struct Malformed {
  const char* label;
  Bytes bytes;
  const char* message;
};

TEST(Wav, RejectsMalformedFilesWithTheFileAndFault) {
  const Bytes fmt = chunk("fmt ", fmtBody(1, 1, 44100, 16));
  const Bytes data = chunk("data", samples16({1, 2}));
  Bytes truncatedHeader = riff({fmt, data});
  truncatedHeader.push_back('j');  // three stray bytes: a chunk header cut short
  truncatedHeader.push_back('u');
  truncatedHeader.push_back('n');
  Bytes badAlign = fmtBody(1, 2, 44100, 16);
  badAlign[12] = 3;
  Bytes notWave = riff({fmt, data});
  notWave[8] = 'A';
  const std::vector<Malformed> cases = {
      {"empty", {}, "too short"},
      {"not RIFF", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE"},
      {"not WAVE", notWave, "not a RIFF/WAVE"},
      {"no fmt", riff({data}), "no fmt chunk"},
      {"no data", riff({fmt}), "no data chunk"},
      {"short fmt", riff({chunk("fmt ", Bytes(10, 0)), data}), "fmt chunk is 10 bytes"},
      {"float", riff({chunk("fmt ", fmtBody(3, 1, 44100, 32)), data}), "unsupported format 3"},
      {"zero channels", riff({chunk("fmt ", fmtBody(1, 0, 44100, 16)), data}), "zero channels"},
      {"six channels", riff({chunk("fmt ", fmtBody(1, 6, 44100, 16)), data}), "6 channels"},
      {"zero rate", riff({chunk("fmt ", fmtBody(1, 1, 0, 16)), data}), "zero sample rate"},
      {"block align", riff({chunk("fmt ", badAlign), data}), "block align 3"},
      {"24-bit", riff({chunk("fmt ", fmtBody(1, 1, 44100, 24)), data}), "24-bit"},
      {"data beyond file", riff({fmt, chunk("data", samples16({1, 2}), 4000)}), "claims 4000 bytes"},
      {"truncated chunk header", truncatedHeader, "truncated chunk header"},
      {"half a frame", riff({fmt, chunk("data", Bytes{1, 2, 3})}), "not a whole number"},
  };
  for (const auto& c : cases) {
    try {
      gloop::decodeWav(c.bytes, "bad/sound.wav");
      ADD_FAILURE() << c.label << ": accepted";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("bad/sound.wav: ", 0), 0u) << c.label << ": " << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << c.label << ": " << what;
    }
  }
}

// The reader that streams a long sound from its file makes the same checks with
// the same messages, and reads the same samples, as decoding the file's bytes.
TEST(Wav, TheFileReaderAgreesWithTheDecodeOnGoodAndDamagedFiles) {
  const Bytes fmt = chunk("fmt ", fmtBody(1, 1, 44100, 16));
  const Bytes data = chunk("data", samples16({1, -2, 3}));
  Bytes ext = fmtBody(0xFFFE, 2, 44100, 16);
  put16(ext, 22);
  put16(ext, 16);
  put32(ext, 3);
  put16(ext, 1);
  ext.insert(ext.end(), 14, 0);
  Bytes cutHeader = riff({fmt, data});
  cutHeader.insert(cutHeader.end(), {'j', 'u', 'n'});
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"mono past a chunk of odd length, one after the data",
       riff({fmt, chunk("LIST", Bytes{1, 2, 3}), data, chunk("LIST", Bytes{9})})},
      {"8-bit stereo", riff({chunk("fmt ", fmtBody(1, 2, 8000, 8)), chunk("data", Bytes{128, 0, 255, 129})})},
      {"extensible stereo", riff({chunk("fmt ", ext), chunk("data", samples16({7, -7, 8, -8}))})},
      {"no samples", riff({fmt, chunk("data", {})})},
      {"empty", {}},
      {"RIFF only", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0}},
      {"not WAVE", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}},
      {"no fmt", riff({data})},
      {"no data", riff({fmt})},
      {"short fmt", riff({chunk("fmt ", Bytes(10, 0)), data})},
      {"short extensible fmt", riff({chunk("fmt ", fmtBody(0xFFFE, 1, 44100, 16)), data})},
      {"float", riff({chunk("fmt ", fmtBody(3, 1, 44100, 32)), data})},
      {"data cut short", riff({fmt, chunk("data", samples16({1, 2}), 4000)})},
      {"cut chunk header", cutHeader},
      {"half a frame", riff({fmt, chunk("data", Bytes{1, 2, 3})})},
  };
  const std::size_t good = 4;  // the cases above "empty" are sound files
  const auto path = std::filesystem::temp_directory_path() / "gloop_wav_reader.wav";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& [label, bytes] = cases[i];
    SCOPED_TRACE(label);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string decodeError, readerError;
    gloop::WavSound decoded, read;
    try {
      decoded = gloop::decodeWav(bytes, path.string());
    } catch (const std::runtime_error& e) {
      decodeError = e.what();
    }
    try {
      gloop::WavReader reader(path);
      EXPECT_EQ(reader.lengthFrames(), decoded.frames());
      read = reader.readAll();
    } catch (const std::runtime_error& e) {
      readerError = e.what();
    }
    EXPECT_EQ(decodeError.empty(), i < good) << decodeError;
    EXPECT_EQ(readerError, decodeError);
    EXPECT_EQ(read.channels, decoded.channels);
    EXPECT_EQ(read.sampleRate, decoded.sampleRate);
    EXPECT_EQ(read.samples, decoded.samples);
  }
  std::filesystem::remove(path);
  try {
    gloop::WavReader reader(path);
    ADD_FAILURE() << "a missing file was opened";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), path.string() + ": cannot open sound file");
  }
}

// Every sound the build made (synthesised or spoken), in the format it ships, is one the game can read.
TEST(Wav, DecodesEveryBuiltSound) {
  const std::filesystem::path assets = std::filesystem::path(GLOOP_BINARY_DIR) / "assets";
  std::ifstream in(assets / "manifest.json");
  ASSERT_TRUE(in) << "build the gloop_assets target first";
  const auto manifest = nlohmann::json::parse(in);
  ASSERT_FALSE(manifest.at("sounds").empty());
  for (const auto& name : manifest["sounds"]) {
    const auto file = gloop::soundFile(assets / "audio", name.get<std::string>());
    EXPECT_EQ(file.extension(), "." GLOOP_AUDIO_FORMAT) << name;
    const auto wav = gloop::loadSound(file);
    EXPECT_EQ(wav.channels, 1) << name;
    EXPECT_EQ(wav.sampleRate, GLOOP_AUDIO_RATE) << name;
    EXPECT_GT(wav.seconds(), 0.01) << name;
  }
}

}  // namespace
