// Sound through openal-soft's wave-file device (no sound card needed): a clip
// really plays, loops, pauses with the focus, ends with its scene, ducks the
// music under a voice and keeps quiet while the sound switch is off.
#ifndef GLOOP_NO_WINDOW
#include "platform/backend/shared/openal_audio.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/wav.h"
#include "tests/support/engine_fixture.h"

extern char** environ;

namespace gloop::testing {
namespace {

namespace fs = std::filesystem;

void writeTone(const fs::path& path, double seconds) {
  const int rate = 22050;
  auto frames = static_cast<std::uint32_t>(rate * seconds);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i)
    u16(static_cast<std::uint16_t>(
        static_cast<std::int16_t>(12000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
}

class OpenAlAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir() = fs::temp_directory_path() / ("gloop_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir() / "audio");
    writeTone(dir() / "audio" / "tone.wav", 2.0);
    writeTone(dir() / "audio" / "blip.wav", 0.2);
    std::ofstream conf(dir() / "alsoft.conf");
    conf << "[general]\ndrivers=wave\nsample-type=int16\nchannels=mono\n[wave]\nfile="
         << (dir() / "out.wav").string() << "\n";
    conf.close();
    // openal-soft reads its configuration once, at the first device it opens.
    ::setenv("ALSOFT_CONF", (dir() / "alsoft.conf").c_str(), 1);
  }
  static void TearDownTestSuite() { fs::remove_all(dir()); }
  static fs::path& dir() {
    static fs::path d;
    return d;
  }

  AudioSource& source(const std::string& name, const std::string& clip, bool loop, bool persistent = false) {
    GameObject& o = fx.make(name);
    o.setPersistent(persistent);
    auto* a = o.add<AudioSource>();
    a->clip = clip;
    a->loop = loop;
    return *a;
  }

  EngineFixture fx;
  std::vector<std::string> log;
};

TEST_F(OpenAlAudioTest, ClipPlaysIntoTheDevice) {
  {
    OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); });
    ASSERT_TRUE(audio.available()) << (log.empty() ? "" : log[0]);
    fx.engine->events().add(&audio);
    source("Bowl", "tone", false).play();
    EXPECT_EQ(audio.playingCount(), 1);
    // The wave device mixes in its own thread; give it some of the clip.
    for (int i = 0; i < 100 && (!fs::exists(dir() / "out.wav") || fs::file_size(dir() / "out.wav") < 40000);
         ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fx.engine->events().removeListener(&audio);
  }
  WavSound out = loadWav(dir() / "out.wav");
  int loud = 0;
  for (std::int16_t s : out.samples) loud += std::abs(s) > 2000;
  EXPECT_GT(loud, 1000) << "the device heard silence";
}

TEST_F(OpenAlAudioTest, LoopsPauseResumeAndSceneChange) {
  OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); });
  ASSERT_TRUE(audio.available());
  fx.engine->events().add(&audio);
  AudioSource& music = source("BgSoundController", "tone", true, true);
  AudioSource& pour = source("Bottle", "tone", true);
  music.play();
  pour.play();
  EXPECT_EQ(audio.playingCount(), 2);
  audio.pause();  // the window lost focus
  EXPECT_EQ(audio.playingCount(), 0);
  audio.resume();
  EXPECT_EQ(audio.playingCount(), 2);
  // A new scene: the old scene's sounds stop, the kept music goes on.
  audio.onScene("selection");
  EXPECT_EQ(audio.playingCount(), 1);
  music.stop();
  audio.update(OpenAlAudio::kFadeSeconds);  // it fades out
  EXPECT_EQ(audio.playingCount(), 0);
  fx.engine->events().removeListener(&audio);
}

TEST_F(OpenAlAudioTest, MissingOrStrangeClipIsToldOnceAndSkipped) {
  OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); });
  ASSERT_TRUE(audio.available());
  fx.engine->events().add(&audio);
  AudioSource& missing = source("Cup", "nosuchclip", false);
  missing.play();
  missing.play();
  source("Sneaky", "../tone", false).play();
  EXPECT_EQ(audio.playingCount(), 0);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("nosuchclip"), std::string::npos);
  EXPECT_NE(log[1].find("bad clip name"), std::string::npos);
  fx.engine->events().removeListener(&audio);
}

// A clip the page fetches after its menu: silent and untold while it may still
// arrive, played once it is there; missing once nothing more will come.
TEST_F(OpenAlAudioTest, AClipStillOnItsWayIsNotMissing) {
  OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); });
  ASSERT_TRUE(audio.available());
  bool coming = true;
  audio.setPending([&] { return coming; });
  fx.engine->events().add(&audio);
  AudioSource& late = source("Bowl", "late", false);
  late.play();
  EXPECT_EQ(audio.playingCount(), 0);
  EXPECT_TRUE(log.empty()) << log[0];
  fs::copy_file(dir() / "audio" / "blip.wav", dir() / "audio" / "late.wav");
  late.play();
  EXPECT_EQ(audio.playingCount(), 1);
  coming = false;
  source("Cup", "never", false).play();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("never"), std::string::npos);
  fx.engine->events().removeListener(&audio);
}

// The music dips while a voice speaks and comes back once it has finished.
TEST_F(OpenAlAudioTest, MusicDipsUnderAVoiceAndComesBack) {
  OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); });
  ASSERT_TRUE(audio.available());
  audio.setClasses({{"tone", "music"}, {"blip", "voice"}});
  fx.engine->events().add(&audio);
  AudioSource& music = source("BgMusic", "tone", true, true);
  music.volume = 0.6;
  music.play();
  audio.update(0.5);
  EXPECT_NEAR(audio.sourceGain(music), 0.6, 1e-3);
  AudioSource& voice = source("Praise", "blip", false);
  voice.play();
  for (int i = 0; i < 30; ++i) audio.update(1.0 / 60);  // half a second of speech
  EXPECT_LT(audio.sourceGain(music), 0.6 * 0.5) << "the music did not dip under the voice";
  // The voice ends (the clip is 0.2 s; the device plays in real time).
  for (int i = 0; i < 100 && audio.playingCount() > 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(audio.playingCount(), 1);
  for (int i = 0; i < 180; ++i) audio.update(1.0 / 60);  // held for the next line, then back
  EXPECT_NEAR(audio.sourceGain(music), 0.6, 1e-3) << "the music did not come back";
  fx.engine->events().removeListener(&audio);
}

// With the sound switch off, no source plays (once it has faded out); on
// again, the music does.
TEST_F(OpenAlAudioTest, NothingPlaysWhileTheSoundIsOff) {
  OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); });
  ASSERT_TRUE(audio.available());
  fx.engine->events().add(&audio);
  AudioSource& music = source("BgMusic", "tone", true, true);
  music.play();
  audio.update(OpenAlAudio::kFadeSeconds);  // faded in
  ASSERT_EQ(audio.playingCount(), 1);
  fx.engine->setSoundOn(false);
  audio.update(OpenAlAudio::kFadeSeconds / 2);
  EXPECT_EQ(audio.playingCount(), 1) << "cut, not faded";
  audio.update(OpenAlAudio::kFadeSeconds / 2);
  EXPECT_EQ(audio.playingCount(), 0);
  source("Bowl", "tone", false).play();
  EXPECT_EQ(audio.playingCount(), 0);
  fx.engine->setSoundOn(true);
  EXPECT_EQ(audio.playingCount(), 1);
  fx.engine->events().removeListener(&audio);
}

// A device that opens later (the page's, after its first frame) starts what is
// still meant to play then: not what was stopped, gone with its scene or asked
// with the sound off; paused if the page was hidden meanwhile.
TEST_F(OpenAlAudioTest, ADeviceOpenedLaterPlaysWhatIsStillMeantToPlay) {
  OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); }, {},
                    AudioOpen::later);
  EXPECT_FALSE(audio.available());
  audio.setClasses({{"tone", "music"}});
  fx.engine->events().add(&audio);
  AudioSource& music = source("BgMusic", "tone", true, true);
  music.volume = 0.6;
  music.play();
  source("Pour", "tone", true).play();  // its scene ends before the device opens
  AudioSource& blip = source("Blip", "blip", false);
  blip.play();
  blip.stop();
  source("Cut", "blip", false, true).play();
  fx.engine->setSoundOn(false);
  source("Quiet", "tone", false, true).play();
  fx.engine->setSoundOn(true);  // the loops are asked again, the one-shot cut off is not
  AudioSource& bowl = source("Bowl", "tone", false, true);
  bowl.play();
  bowl.play();  // one voice, not two
  audio.onScene("selection");
  audio.pause();
  audio.update(0.1);
  EXPECT_EQ(audio.playingCount(), 0);
  EXPECT_TRUE(log.empty()) << log[0];

  audio.open();
  ASSERT_TRUE(audio.available()) << (log.empty() ? "" : log[0]);
  EXPECT_EQ(audio.playingCount(), 0) << "hidden, yet a sound plays";
  audio.resume();
  EXPECT_EQ(audio.playingCount(), 2) << "not the music and the bowl alone";
  audio.update(OpenAlAudio::kFadeSeconds);  // the music fades in
  EXPECT_NEAR(audio.sourceGain(music), 0.6, 1e-3);
  EXPECT_NEAR(audio.sourceGain(bowl), 1, 1e-3);
  audio.open();  // once only
  EXPECT_EQ(audio.playingCount(), 2);
  music.stop();
  bowl.stop();
  audio.update(OpenAlAudio::kFadeSeconds);
  EXPECT_EQ(audio.playingCount(), 0);
  EXPECT_TRUE(log.empty()) << log[0];
  fx.engine->events().removeListener(&audio);
}

// The page opens its sound a step a frame (the device, the waiting clips, then
// their start): what the game asks between the steps is kept as before the
// device opened, and nothing plays before open().
TEST_F(OpenAlAudioTest, ASoundOpenedInStepsKeepsWhatIsAskedBetweenThem) {
  OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); }, {},
                    AudioOpen::later);
  fx.engine->events().add(&audio);
  source("BgMusic", "tone", true, true).play();
  AudioSource& blip = source("Blip", "blip", false);
  blip.play();
  EXPECT_TRUE(audio.prepare());
  ASSERT_TRUE(audio.available()) << (log.empty() ? "" : log[0]);
  source("Bowl", "blip", false).play();
  EXPECT_TRUE(audio.prepare());
  blip.stop();
  audio.update(0.1);
  EXPECT_EQ(audio.playingCount(), 0) << "a sound started before open()";
  EXPECT_FALSE(audio.prepare()) << "a step after the clips";
  audio.open();
  EXPECT_EQ(audio.playingCount(), 2) << "not the music and the bowl alone";
  EXPECT_FALSE(audio.prepare());
  EXPECT_TRUE(log.empty()) << log[0];
  fx.engine->events().removeListener(&audio);
}

// A long Vorbis clip streams. A tone of whole cycles, so that its loop is seamless:
// 441 Hz at 22050 Hz is 50 samples a cycle. False when there is no sox.
bool writeSong(const fs::path& dir, const std::string& name, int cycles) {
  const auto wav = dir / (name + ".tmp.wav"), ogg = dir / (name + ".ogg");
  std::vector<std::int16_t> samples(static_cast<std::size_t>(cycles) * 50);
  std::ofstream out(wav, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (std::size_t i = 0; i < samples.size(); ++i)
    u16(static_cast<std::uint16_t>(
        static_cast<std::int16_t>(12000 * std::sin(double(i) * 2 * 3.14159265 / 50))));
  out.close();
  std::vector<std::string> args = {"sox", "-R", wav.string(), "-C", "3", ogg.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawnp(&pid, "sox", nullptr, nullptr, argv.data(), environ) != 0) return false;
  const bool done = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  fs::remove(wav);
  return done;
}

// Streams of a fifth of a second, four ahead: short, so that the tests see slices,
// the loop and running dry within a second or two.
constexpr AudioStreaming kShortSlices{0.2, 0.2, 4};

// The recording of a 0.5 s tone looped three times: every 5 ms from the first
// sound to the last has the tone in it.
void expectLoopedWithoutAGap(const fs::path& recording) {
  const WavSound out = loadWav(recording);
  const auto rate = static_cast<std::size_t>(out.sampleRate);
  std::size_t first = 0, last = 0;
  for (std::size_t i = 0; i < out.samples.size(); ++i) {
    if (std::abs(out.samples[i]) <= 6000) continue;
    if (!first) first = i;
    last = i;
  }
  ASSERT_GT(last - first, rate * 3 / 2) << "the loop did not go round three times";
  for (std::size_t at = first; at + rate / 200 < last; at += rate / 200) {
    int peak = 0;
    for (std::size_t i = at; i < at + rate / 200; ++i) peak = std::max(peak, std::abs(int(out.samples[i])));
    ASSERT_GT(peak, 6000) << "a gap at " << double(at - first) / double(rate) << " s into the music";
  }
}

// Frames of 10 ms for `seconds`, as the game's loop would run them.
void playFor(OpenAlAudio& audio, double seconds) {
  for (int i = 0; i < int(seconds * 100); ++i) {
    audio.update(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The device hears the streamed loop go round three times without a gap: no
// slice missing, none late, nothing lost where it wraps.
TEST_F(OpenAlAudioTest, AStreamedLoopPlaysOnWithoutAGap) {
  if (!writeSong(dir() / "audio", "song", 220))  // 0.5 s
    GTEST_SKIP() << "sox is not installed (apt-get install sox): no Vorbis file to stream";
  {
    OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); },
                      kShortSlices);
    ASSERT_TRUE(audio.available());
    fx.engine->events().add(&audio);
    source("BgMusic", "song", true, true).play();
    EXPECT_EQ(audio.playingCount(), 1);
    playFor(audio, 1.8);
    EXPECT_EQ(audio.playingCount(), 1);
    fx.engine->events().removeListener(&audio);
  }
  EXPECT_TRUE(log.empty()) << log[0];
  expectLoopedWithoutAGap(dir() / "out.wav");
}

// A stream keeps to the game's calls as a whole clip does: paused and resumed,
// silenced by the switch and back, kept by a new scene when its object is, and
// stopped for good when stopped. One that ran dry behind a long frame goes on;
// one that does not loop ends and frees its source.
TEST_F(OpenAlAudioTest, AStreamFollowsTheGameAndGoesOnAfterRunningDry) {
  if (!writeSong(dir() / "audio", "song", 220))
    GTEST_SKIP() << "sox is not installed (apt-get install sox): no Vorbis file to stream";
  OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); },
                    kShortSlices);
  ASSERT_TRUE(audio.available());
  fx.engine->events().add(&audio);
  AudioSource& music = source("BgMusic", "song", true, true);
  music.play();
  playFor(audio, 0.1);
  // No frame for longer than the slices queued: the source runs dry and stops...
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(audio.playingCount(), 0);
  // ...and the next frame starts it again.
  audio.update(0.01);
  EXPECT_EQ(audio.playingCount(), 1);
  audio.pause();
  playFor(audio, 0.3);
  EXPECT_EQ(audio.playingCount(), 0) << "a paused stream played on";
  audio.resume();
  EXPECT_EQ(audio.playingCount(), 1);
  fx.engine->setSoundOn(false);
  playFor(audio, 0.3);
  EXPECT_EQ(audio.playingCount(), 0) << "a stream played on with the sound off";
  fx.engine->setSoundOn(true);
  EXPECT_EQ(audio.playingCount(), 1);
  audio.onScene("selection");
  playFor(audio, 0.1);
  EXPECT_EQ(audio.playingCount(), 1) << "the kept music ended with the scene";
  music.stop();
  playFor(audio, 0.3);
  EXPECT_EQ(audio.playingCount(), 0) << "a stopped stream started again";

  source("Jingle", "song", false).play();
  playFor(audio, 0.2);
  EXPECT_EQ(audio.playingCount(), 1);
  playFor(audio, 0.8);
  EXPECT_EQ(audio.playingCount(), 0) << "a one-shot stream did not end";
  EXPECT_TRUE(log.empty()) << log[0];
  fx.engine->events().removeListener(&audio);
}

// The streamed music goes on through a frame loop stalled for 2 s (a scene
// loading on a slow phone): what is queued ahead outlasts the stall.
TEST_F(OpenAlAudioTest, TheMusicPlaysOnThroughATwoSecondStall) {
  if (!writeSong(dir() / "audio", "song", 220))
    GTEST_SKIP() << "sox is not installed (apt-get install sox): no Vorbis file to stream";
  {
    AudioStreaming streaming;  // the game's, but for a song this short
    streaming.aboveSeconds = 0.2;
    OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); },
                      streaming);
    ASSERT_TRUE(audio.available());
    fx.engine->events().add(&audio);
    source("BgMusic", "song", true, true).play();
    playFor(audio, 2.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    playFor(audio, 0.5);
    EXPECT_EQ(audio.playingCount(), 1);
    fx.engine->events().removeListener(&audio);
  }
  EXPECT_TRUE(log.empty()) << log[0];
  expectLoopedWithoutAGap(dir() / "out.wav");
}

// The sound switch fades the music out frame by frame instead of cutting it,
// and back in when it is turned on again: no step bigger than a frame's share
// of the fade, from its level to silence (stopped) and back.
TEST_F(OpenAlAudioTest, TheSwitchFadesTheMusicOutAndIn) {
  OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); });
  ASSERT_TRUE(audio.available());
  fx.engine->events().add(&audio);
  AudioSource& music = source("BgMusic", "tone", true, true);
  music.volume = 0.8;
  music.play();
  audio.update(0.1);
  ASSERT_NEAR(audio.sourceGain(music), 0.8, 1e-6);
  const double frame = 0.01, most = 0.8 * frame / OpenAlAudio::kFadeSeconds + 1e-6;
  for (bool on : {false, true}) {
    fx.engine->setSoundOn(on);
    double before = on ? 0 : 0.8;
    for (int i = 0; i < 10; ++i) {
      audio.update(frame);
      const double gain = audio.playingCount() ? audio.sourceGain(music) : 0;
      EXPECT_LE(std::abs(gain - before), most) << (on ? "in" : "out") << ", frame " << i;
      EXPECT_TRUE(on ? gain >= before : gain <= before) << (on ? "in" : "out") << ", frame " << i;
      before = gain;
    }
    EXPECT_NEAR(before, on ? 0.8 : 0.0, 1e-6);
    EXPECT_EQ(audio.playingCount(), on ? 1 : 0);
  }
  fx.engine->events().removeListener(&audio);
}

// A long WAV clip streams from its file as a Vorbis one does: only the slices
// queued ahead are in OpenAL, so a long stall runs it dry and the next frame
// starts it again; played on, it loops without a gap.
TEST_F(OpenAlAudioTest, ALongWavStreamsAndLoopsWithoutAGap) {
  writeTone(dir() / "audio" / "wavsong.wav", 0.5);
  {
    OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); },
                      kShortSlices);
    ASSERT_TRUE(audio.available());
    fx.engine->events().add(&audio);
    source("Music", "wavsong", true, true).play();
    playFor(audio, 0.1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(audio.playingCount(), 0) << "the whole clip was in OpenAL";
    audio.update(0.01);
    EXPECT_EQ(audio.playingCount(), 1);
    fx.engine->events().removeListener(&audio);
  }
  {
    OpenAlAudio audio((dir() / "audio").string(), [this](std::string_view l) { log.emplace_back(l); },
                      kShortSlices);
    ASSERT_TRUE(audio.available());
    fx.engine->events().add(&audio);
    source("BgMusic", "wavsong", true, true).play();
    playFor(audio, 1.8);
    EXPECT_EQ(audio.playingCount(), 1);
    fx.engine->events().removeListener(&audio);
  }
  EXPECT_TRUE(log.empty()) << log[0];
  expectLoopedWithoutAGap(dir() / "out.wav");
}

}  // namespace
}  // namespace gloop::testing
#endif
