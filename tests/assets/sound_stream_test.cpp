// A long sound read a slice at a time gives exactly the samples of decoding it
// whole, whatever the slice sizes; a loop goes on from its first sample right
// after its last, and a sound that does not loop ends with its last.
#include "platform/audio/sound_stream.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/slice_ahead.h"
#include "platform/audio/vorbis.h"
#include "platform/audio/wav.h"
#include "tools/synth/wav_writer.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Samples = std::vector<std::int16_t>;

class SoundStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gloop_stream_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A tone of an odd number of frames encoded as the build does (sox); empty
  // when there is no sox.
  gloop::SoundStream::Bytes encode(int channels) {
    Samples mono(12345);
    for (std::size_t i = 0; i < mono.size(); ++i)
      mono[i] = static_cast<std::int16_t>(10000 * std::sin(double(i) * 2 * 3.14159265 * 440 / 22050));
    const auto wav = dir_ / "tone.wav", ogg = dir_ / "tone.ogg";
    gloop::synth::writeWav16Mono(wav, mono, 22050);
    std::vector<std::string> args = {"sox", "-R", wav.string(), "-C", "3"};
    if (channels == 2) args.insert(args.end(), {"-c", "2"});
    args.push_back(ogg.string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, "sox", nullptr, nullptr, argv.data(), environ) != 0) return nullptr;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return nullptr;
    return std::make_shared<const std::vector<std::uint8_t>>(gloop::readSoundFile(ogg));
  }

  fs::path dir_;
};

#define ENCODE_OR_SKIP(var, channels)                                                                  \
  const auto var = encode(channels);                                                                   \
  if (!var) GTEST_SKIP() << "sox is not installed or failed (apt-get install sox): no Vorbis to test"; \
  static_assert(true)

// Slices of awkward sizes, mono and stereo, and the same again after a rewind.
TEST_F(SoundStreamTest, SlicesAddUpToTheWholeDecode) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    ENCODE_OR_SKIP(ogg, channels);
    const gloop::WavSound whole = gloop::decodeVorbis(*ogg, "tone.ogg");
    ASSERT_EQ(whole.channels, channels);
    ASSERT_EQ(whole.frames(), 12345u);
    gloop::VorbisReader reader(*ogg, "tone.ogg");
    EXPECT_EQ(reader.lengthFrames(), whole.frames());
    for (int pass = 0; pass < 2; ++pass) {
      Samples got;
      for (std::size_t frames : {1u, 7u, 4096u, 4097u, 999u, 100000u, 5u}) {
        Samples slice(frames * static_cast<std::size_t>(channels));
        const std::size_t n = reader.read(slice);
        got.insert(got.end(), slice.begin(), slice.begin() + long(n * static_cast<std::size_t>(channels)));
      }
      EXPECT_EQ(got, whole.samples) << "pass " << pass;
      Samples more(64);
      EXPECT_EQ(reader.read(more), 0u) << "read past the end";
      reader.rewind();
    }
  }
}

TEST_F(SoundStreamTest, ALoopWrapsWithinASliceAndAOneShotEnds) {
  ENCODE_OR_SKIP(ogg, 1);
  const Samples whole = gloop::decodeVorbis(*ogg, "tone.ogg").samples;
  // 2.5 times round the loop in slices of a third of a second (not a divisor of its length).
  gloop::SoundStream loop(ogg, "tone.ogg", true);
  Samples got, slice(7350);
  while (got.size() < whole.size() * 5 / 2) {
    ASSERT_EQ(loop.next(slice), slice.size()) << "a loop gave a short slice";
    got.insert(got.end(), slice.begin(), slice.end());
  }
  EXPECT_FALSE(loop.ended());
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != whole[i % whole.size()]) FAIL() << "sample " << i << " is not the loop's";

  gloop::SoundStream once(ogg, "tone.ogg", false);
  got.clear();
  for (std::size_t n; (n = once.next(slice)) > 0;)
    got.insert(got.end(), slice.begin(), slice.begin() + long(n));
  EXPECT_TRUE(once.ended());
  EXPECT_EQ(got, whole);
}

// Opening walks the Ogg pages first, so a file cut short is refused before any
// of it plays, naming the file (not found halfway through the music).
TEST_F(SoundStreamTest, AFileCutShortIsRefusedBeforeItPlays) {
  ENCODE_OR_SKIP(ogg, 1);
  auto cut = std::make_shared<std::vector<std::uint8_t>>(*ogg);
  cut->resize(cut->size() * 2 / 3);
  try {
    gloop::SoundStream stream(cut, "music.ogg", true);
    ADD_FAILURE() << "a cut file was opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("music.ogg: bad Ogg Vorbis file: truncated"), std::string::npos)
        << e.what();
  }
}

// A WAV file of `frames` frames whose every sample differs from its neighbours,
// with a chunk after the data that must not be read as samples.
fs::path writeWav(const fs::path& path, int channels, int bits, std::size_t frames) {
  const auto bytesPerSample = static_cast<std::uint32_t>(bits / 8);
  const auto dataBytes =
      static_cast<std::uint32_t>(frames * static_cast<std::size_t>(channels)) * bytesPerSample;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto block = static_cast<std::uint16_t>(static_cast<std::uint32_t>(channels) * bytesPerSample);
  out.write("RIFF", 4);
  u32(36 + dataBytes + (dataBytes & 1u) + 10);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(22050);
  u32(22050u * block);
  u16(block);
  u16(static_cast<std::uint16_t>(bits));
  out.write("data", 4);
  u32(dataBytes);
  for (std::uint32_t i = 0; i < dataBytes / bytesPerSample; ++i) {
    if (bits == 8)
      out.put(static_cast<char>(i * 7 % 256));
    else
      u16(static_cast<std::uint16_t>(i * 7919u));
  }
  if (dataBytes & 1u) out.put(0);
  out.write("LIST\2\0\0\0ab", 10);
  return path;
}

// A long WAV file streams from its file: slices of awkward sizes and loops give
// exactly the samples of decoding the whole file, in every format it may hold.
TEST_F(SoundStreamTest, AWavFileInSlicesAndLoopsGivesItsWholeDecode) {
  for (auto [channels, bits] : {std::pair{1, 16}, {2, 16}, {1, 8}, {2, 8}}) {
    SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(bits) + " bits");
    const auto path = writeWav(dir_ / "music.wav", channels, bits, 12345);
    const gloop::WavSound whole = gloop::loadWav(path);
    ASSERT_EQ(whole.frames(), 12345u);
    const auto ch = static_cast<std::size_t>(channels);
    gloop::WavReader reader(path);
    EXPECT_EQ(reader.lengthFrames(), whole.frames());
    for (int pass = 0; pass < 2; ++pass) {
      Samples got;
      for (std::size_t frames : {1u, 7u, 4096u, 4097u, 999u, 100000u, 5u}) {
        Samples slice(frames * ch);
        const std::size_t n = reader.read(slice);
        got.insert(got.end(), slice.begin(), slice.begin() + long(n * ch));
      }
      EXPECT_EQ(got, whole.samples) << "pass " << pass;
      Samples more(64);
      EXPECT_EQ(reader.read(more), 0u) << "read past the end";
      reader.rewind();
    }

    gloop::SoundStream loop(path, true);
    EXPECT_EQ(loop.channels(), channels);
    EXPECT_EQ(loop.sampleRate(), 22050);
    Samples looped, slice(7350 * ch);
    while (looped.size() < whole.samples.size() * 5 / 2) {
      ASSERT_EQ(loop.next(slice), 7350u) << "a loop gave a short slice";
      looped.insert(looped.end(), slice.begin(), slice.end());
    }
    EXPECT_FALSE(loop.ended());
    for (std::size_t i = 0; i < looped.size(); ++i)
      if (looped[i] != whole.samples[i % whole.samples.size()])
        FAIL() << "sample " << i << " is not the loop's";

    gloop::SoundStream once(path, false);
    Samples got;
    for (std::size_t n; (n = once.next(slice)) > 0;)
      got.insert(got.end(), slice.begin(), slice.begin() + long(n * ch));
    EXPECT_TRUE(once.ended());
    EXPECT_EQ(got, whole.samples);
  }
}

// A WAV file with no samples loops to nothing rather than for ever; one cut short
// is refused when it is opened, naming it, before any of it plays.
TEST_F(SoundStreamTest, AnEmptyWavEndsAndACutOneIsRefusedNamingIt) {
  gloop::SoundStream empty(writeWav(dir_ / "empty.wav", 1, 16, 0), true);
  Samples slice(100);
  EXPECT_EQ(empty.next(slice), 0u);
  EXPECT_TRUE(empty.ended());

  const auto path = writeWav(dir_ / "music.wav", 1, 16, 12345);
  fs::resize_file(path, fs::file_size(path) * 2 / 3);
  try {
    gloop::SoundStream stream(path, true);
    ADD_FAILURE() << "a cut file was opened";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": bad WAV file: chunk 'data'", 0), 0u) << e.what();
  }
}

// Slices decoded ahead a few frames at a time are exactly those read whole:
// the same sizes and samples across a loop's seam and at a one-shot's end (a
// short last slice, then nothing), from Vorbis and from a WAV file.
TEST_F(SoundStreamTest, SlicesDecodedAheadInPartsAreTheWholeSlices) {
  ENCODE_OR_SKIP(mono, 1);
  ENCODE_OR_SKIP(stereo, 2);
  const auto wav = writeWav(dir_ / "music.wav", 2, 16, 12345);
  const std::vector<std::pair<std::string, std::function<gloop::SoundStream(bool)>>> sounds = {
      {"mono Vorbis", [&](bool loop) { return gloop::SoundStream(mono, "tone.ogg", loop); }},
      {"stereo Vorbis", [&](bool loop) { return gloop::SoundStream(stereo, "tone.ogg", loop); }},
      {"stereo WAV", [&](bool loop) { return gloop::SoundStream(wav, loop); }}};
  constexpr std::size_t kSlice = 5000;  // 12345 frames: the seam falls inside the third slice
  constexpr std::size_t kParts[] = {1, 7, 333, 4096, 0, kSlice, 2};
  for (const auto& [what, open] : sounds) {
    for (bool loop : {true, false}) {
      SCOPED_TRACE(what + (loop ? ", looped" : ", once"));
      gloop::SoundStream whole = open(loop);
      gloop::SliceAhead ahead(open(loop), kSlice);
      const auto channels = static_cast<std::size_t>(whole.channels());
      ASSERT_EQ(ahead.channels(), whole.channels());
      Samples slice(kSlice * channels);
      for (std::size_t i = 0; i < 9; ++i) {
        const std::size_t frames = whole.next(slice);
        if (frames == 0) {
          EXPECT_TRUE(ahead.over()) << "more after the end, slice " << i;
          EXPECT_FALSE(loop) << "a loop ended";
          break;
        }
        // Two parts of it, then take() decodes what is left.
        ahead.decode(kParts[i % 7]);
        ahead.decode(kParts[(i + 3) % 7]);
        EXPECT_FALSE(ahead.over()) << "slice " << i << " is not taken yet";
        const auto got = ahead.take();
        ASSERT_EQ(got.size(), frames * channels) << "slice " << i;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), slice.begin())) << "slice " << i << " differs";
      }
    }
  }
}

// A fault met while a slice is decoded ahead comes with that slice, when it is
// taken, naming the file: not from the frame that happened to decode that part.
TEST_F(SoundStreamTest, AFaultDecodedAheadComesWithItsSlice) {
  const auto path = writeWav(dir_ / "music.wav", 1, 16, 12345);
  gloop::SliceAhead ahead(gloop::SoundStream(path, true), 5000);
  EXPECT_EQ(ahead.take().size(), 5000u);
  // The file is cut within the second slice while it plays.
  fs::resize_file(path, 44 + 6000 * 2);
  ahead.decode(500);
  EXPECT_EQ(ahead.left(), 4500u);
  EXPECT_NO_THROW(ahead.decode(2000));
  EXPECT_EQ(ahead.left(), 0u) << "a slice that cannot be decoded waits to be taken";
  EXPECT_FALSE(ahead.over());
  try {
    ahead.take();
    ADD_FAILURE() << "a slice the file does not hold was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
  }
}

}  // namespace
