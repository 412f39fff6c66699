// Damaged sound headers: what a broken install or a hostile file holds. Each is
// refused with the file and the fault named, quickly and in little memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/vorbis.h"
#include "platform/audio/wav.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes tone() {
  std::ifstream in(std::filesystem::path(GLOOP_SOURCE_DIR) / "tests/assets/fixtures/tone-8k.ogg",
                   std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes v lowest byte first, as WAV and Ogg store numbers: 8000 (0x1F40) becomes 40 1F 00 00.
// There is no bounds check, so at + 4 must not exceed b's size.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A whole mono 16-bit WAV of 48 bytes: a 44-byte header and two samples. Only the rate varies, so
// a refusal is due to the rate. The size at 4 leaves out the first 8 bytes, giving 40; the bytes
// per second at 28 are rate * 2, which wraps harmlessly for the huge rates.
Bytes wav(std::uint32_t rate) {
  Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
             0,   0,   0,   0,   0, 0, 0, 0, 2,   0,   16,  0,   'd', 'a', 't', 'a', 4,  0, 0, 0, 1, 2, 3, 4};
  put32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
  put32(b, 24, rate);
  put32(b, 28, rate * 2);
  return b;
}

// The auto parameter lets either decoder be passed. An exception of another type is not caught and
// fails the test.
std::string errorOf(auto decode, const Bytes& b, const std::string& name) {
  try {
    decode(b, name);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(accepted)";
}

// The fixture's layout: the identification packet's rate at byte 40; the
// comment packet (96 bytes, alone in its segment) from byte 96, its vendor
// name's length at 103 (52 bytes follow), then the count of comments (one).
constexpr std::size_t kOggRate = 40, kVendorLength = 103, kCommentCount = 159;

// Shows that the untouched fixture decodes, so the refusals below come from the patched bytes.
TEST(DamagedSound, FixtureDecodes) {
  gloop::WavSound s = gloop::decodeVorbis(tone(), "tone.ogg");
  EXPECT_EQ(s.sampleRate, 8000);
  EXPECT_EQ(s.channels, 1);
}

TEST(DamagedSound, SampleRatesPastWhatIsReadAreRefused) {
  // The first two do not fit a signed 32-bit int; the third is one past the limit.
  for (std::uint32_t rate : {0x80000000u, 0xFFFFFFFFu, gloop::kMaxSampleRate + 1}) {
    std::string e = errorOf(gloop::decodeWav, wav(rate), "big.wav");
    EXPECT_NE(e.find("big.wav: bad WAV file: sample rate " + std::to_string(rate) + " Hz"), std::string::npos)
        << e;
    // Patching leaves the Ogg page's checksum as it was, yet the error must still name the rate.
    Bytes ogg = tone();
    put32(ogg, kOggRate, rate);
    e = errorOf(gloop::decodeVorbis, ogg, "big.ogg");
    EXPECT_NE(e.find("big.ogg: bad Ogg Vorbis file: sample rate " + std::to_string(rate) + " Hz"),
              std::string::npos)
        << e;
  }
  // The limit itself is accepted.
  EXPECT_EQ(gloop::decodeWav(wav(gloop::kMaxSampleRate), "top.wav").sampleRate,
            static_cast<int>(gloop::kMaxSampleRate));
}

TEST(DamagedSound, CommentLengthsPastTheHeaderAreRefusedBeforeDecoding) {
  struct Case {
    std::size_t at;
    std::uint32_t value;
    const char* says;
  };
  // The count sits at 103 + 4 + 52 = 159 and the first comment's length 4 bytes later. With
  // 0xFFFFFFFF, adding even 4 in 32 bits would wrap round to 3, so a careless length check would
  // let it through.
  for (const Case& c :
       {Case{kVendorLength, 0x7FFFFFF0u, "a vendor name of 2147483632 bytes in a header of 96"},
        Case{kVendorLength, 0xFFFFFFFFu, "a vendor name of 4294967295 bytes"},
        Case{kCommentCount, 0x40000000u, "1073741824 comments in a header of 96 bytes"},
        Case{kCommentCount + 4, 0x7FFFFFFFu, "a comment of 2147483647 bytes"}}) {
    // A fresh copy for each case, so that only one field is damaged at a time.
    Bytes ogg = tone();
    put32(ogg, c.at, c.value);
    std::string e = errorOf(gloop::decodeVorbis, ogg, "tone.ogg");
    EXPECT_NE(e.find("tone.ogg: bad Ogg Vorbis file: damaged comment header (" + std::string(c.says)),
              std::string::npos)
        << e;
  }
}

}  // namespace
