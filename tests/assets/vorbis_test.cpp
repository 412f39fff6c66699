#include "platform/audio/vorbis.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/sound.h"
#include "tools/synth/wav_writer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// sox, run without a shell. False when it cannot be started (not installed).
bool sox(std::vector<std::string> args, int& status) {
  args.insert(args.begin(), "sox");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "sox", nullptr, nullptr, argv.data(), environ) != 0) return false;
  if (waitpid(pid, &status, 0) != pid) return false;
  return true;
}

// Encodes `wav` as the build does; skips the test when there is no sox.
#define ENCODE_OR_SKIP(wav, ogg)                                                                 \
  do {                                                                                           \
    int status = -1;                                                                             \
    if (!sox({"-R", (wav).string(), "-C", "3", (ogg).string()}, status))                         \
      GTEST_SKIP() << "sox is not installed (apt-get install sox): no Vorbis file to test with"; \
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "sox failed on " << (wav);     \
  } while (0)

Bytes readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double rmsDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b, std::size_t from,
                     std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += std::pow(double(a[i]) - double(b[i]), 2);
  return std::sqrt(sum / double(count));
}

double rms(const std::vector<std::int16_t>& a, std::size_t from, std::size_t count) {
  double sum = 0;
  for (std::size_t i = from; i < from + count; ++i) sum += double(a[i]) * double(a[i]);
  return std::sqrt(sum / double(count));
}

class Vorbis : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gloop_vorbis_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A 440 Hz tone of an odd number of frames, so that the length is no round block count.
  fs::path tone(const std::string& name, std::vector<std::int16_t>& samples) {
    samples.resize(12345);
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::int16_t>(10000 * std::sin(double(i) * 2 * 3.14159265 * 440 / 22050));
    const auto wav = dir_ / (name + ".wav");
    gloop::synth::writeWav16Mono(wav, samples, 22050);
    return wav;
  }

  fs::path dir_;
};

TEST_F(Vorbis, DecodesTheExactLengthAndRate) {
  std::vector<std::int16_t> samples;
  const auto wav = tone("tone", samples);
  const auto ogg = dir_ / "tone.ogg";
  ENCODE_OR_SKIP(wav, ogg);
  const auto sound = gloop::loadVorbis(ogg);
  EXPECT_EQ(sound.channels, 1);
  EXPECT_EQ(sound.sampleRate, 22050);
  ASSERT_EQ(sound.frames(), samples.size());
  // Lossy, but the same tone in the same place (a shifted or garbled decode is far off).
  EXPECT_LT(rmsDifference(sound.samples, samples, 0, samples.size()), 0.05 * rms(samples, 0, samples.size()));
}

// The looping sounds keep their exact length and their ends line up with the
// WAV's, so that the loop has no gap and no click where it wraps.
TEST_F(Vorbis, LoopingSoundsKeepTheirLengthAndEnds) {
  const fs::path binary(GLOOP_BINARY_DIR);
  for (const char* name : {"music", "pour", "beater"}) {
    SCOPED_TRACE(name);
    // An ogg build keeps its WAVs out of the shipped assets.
    fs::path wav = binary / "assets_work" / "audio" / (std::string(name) + ".wav");
    if (!fs::exists(wav)) wav = binary / "assets" / "audio" / (std::string(name) + ".wav");
    ASSERT_TRUE(fs::exists(wav)) << "build the gloop_assets target first";
    const auto ogg = dir_ / (std::string(name) + ".ogg");
    ENCODE_OR_SKIP(wav, ogg);
    const auto original = gloop::loadWav(wav);
    const auto decoded = gloop::loadVorbis(ogg);
    ASSERT_EQ(decoded.frames(), original.frames());
    const std::size_t edge = 2048;
    ASSERT_GT(original.frames(), 2 * edge);
    for (std::size_t from : {std::size_t{0}, original.frames() - edge}) {
      EXPECT_LT(rmsDifference(decoded.samples, original.samples, from, edge),
                0.1 * rms(original.samples, from, edge) + 30)
          << "frames " << from << " to " << from + edge;
    }
  }
}

TEST_F(Vorbis, RefusesMalformedFilesNamingTheFault) {
  std::vector<std::int16_t> samples;
  const auto wav = tone("tone", samples);
  const auto ogg = dir_ / "tone.ogg";
  ENCODE_OR_SKIP(wav, ogg);
  const Bytes good = readAll(ogg);
  std::size_t lastPage = good.size();
  for (std::size_t i = good.size() - 4; i > 0; --i) {
    if (good[i] == 'O' && good[i + 1] == 'g' && good[i + 2] == 'g' && good[i + 3] == 'S') {
      lastPage = i;
      break;
    }
  }
  ASSERT_LT(lastPage, good.size());
  Bytes badHeader = good;
  badHeader[28 + 1] = 'X';  // the identification packet's "vorbis" tag, past the page header
  Bytes trailing = good;
  trailing.insert(trailing.end(), good.begin(), good.begin() + 40);

  struct Case {
    const char* label;
    Bytes bytes;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "empty file"},
      {"a WAV file", readAll(wav), "not an Ogg file"},
      {"cut in the middle", Bytes(good.begin(), good.begin() + long(good.size() / 2)),
       "truncated: the Ogg page"},
      {"cut inside a page header", Bytes(good.begin(), good.begin() + long(lastPage) + 10), "is cut short"},
      {"last page missing", Bytes(good.begin(), good.begin() + long(lastPage)), "without its last Ogg page"},
      {"damaged header", badHeader, "first Ogg page is not a Vorbis header"},
      {"data after the end", trailing, "data after the last Ogg page"},
      // A small codebook with a 31-bit codeword (the decoder's search of it overflowed int).
      {"a 31-bit codeword",
       readAll(fs::path(GLOOP_SOURCE_DIR) / "fuzz/regressions/ogg/codeword-of-31-bits.ogg"),
       "codebook 9 of 8 entries has a 31-bit codeword"},
  };
  for (const auto& c : cases) {
    try {
      gloop::decodeVorbis(c.bytes, "bad/sound.ogg");
      ADD_FAILURE() << c.label << ": accepted";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("bad/sound.ogg: bad Ogg Vorbis file: ", 0), 0u) << c.label << ": " << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << c.label << ": " << what;
    }
  }
}

TEST_F(Vorbis, LoadSoundPicksTheDecoderByExtension) {
  std::vector<std::int16_t> samples;
  const auto wav = tone("tone", samples);
  ENCODE_OR_SKIP(wav, dir_ / "tone.ogg");
  fs::copy_file(wav, dir_ / "wave.ogg");  // a WAV named .ogg goes to the Vorbis decoder
  fs::copy_file(wav, dir_ / "tone.mp3");
  EXPECT_EQ(gloop::loadSound(wav).samples, samples);
  EXPECT_EQ(gloop::loadSound(dir_ / "tone.ogg").frames(), samples.size());
  struct Case {
    const char* file;
    const char* message;
  };
  for (const auto& c : std::vector<Case>{{"wave.ogg", "bad Ogg Vorbis file: not an Ogg file"},
                                         {"tone.mp3", "only .wav and .ogg"},
                                         {"missing.ogg", "cannot open sound file"}}) {
    try {
      gloop::loadSound(dir_ / c.file);
      ADD_FAILURE() << c.file << ": accepted";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find((dir_ / c.file).string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

// The build ships one format; the player finds whichever is there.
TEST_F(Vorbis, SoundFilePrefersOggThenWav) {
  std::ofstream(dir_ / "both.ogg").put('x');
  std::ofstream(dir_ / "both.wav").put('x');
  std::ofstream(dir_ / "wav.wav").put('x');
  EXPECT_EQ(gloop::soundFile(dir_, "both"), dir_ / "both.ogg");
  EXPECT_EQ(gloop::soundFile(dir_, "wav"), dir_ / "wav.wav");
  EXPECT_EQ(gloop::soundFile(dir_, "none"), dir_ / "none.wav");
}

}  // namespace
