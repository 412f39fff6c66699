#pragma once
// Plays the game's sounds through OpenAL: openal-soft on the desktop,
// Emscripten's built-in OpenAL on the page. Each AudioSource gets its own
// OpenAL source; clips are decoded once from AUDIO_DIR/NAME.ogg or NAME.wav,
// whichever the build shipped, except a long clip (the music), which streams:
// its first slice is decoded (or read, from a WAV file) when it starts, and the
// next ones a small part a frame into buffers queued ahead of what plays, so that
// no frame decodes a whole slice (only one that would otherwise run dry catches
// up at once). A missing or broken clip is logged once and
// stays silent (one that may still arrive is tried again when next played). Without a sound device the game
// plays silently and says so once. The music dips while a voice speaks (the clips' classes come from the
// asset manifest), and what starts while everything is paused waits paused too. The device may open
// later than the game starts (AudioOpen::later): what the game asks meanwhile is kept, and what is
// still meant to play when it opens starts then. A sound stopped (by the game or the sound switch)
// fades out over kFadeSeconds instead of stopping on one sample, and a loop fades in as it starts.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/ducker.h"
#include "platform/audio/slice_ahead.h"
#include "platform/audio/sound_stream.h"
#include "platform/events.h"

namespace gloop {

// Which clips stream and how: a clip (Vorbis or WAV) longer than `aboveSeconds` is
// decoded `sliceSeconds` at a time, with up to `slices` queued: 4 s ahead, so
// that the music plays on through a frame loop stalled for 2 s or more (a
// scene loading on a slow phone). The feeding is still done by update(), in
// the frame loop.
struct AudioStreaming {
  double aboveSeconds = 8;
  double sliceSeconds = 0.5;
  int slices = 8;
};

// When the sound device opens: at once, or only at open() (the page, after its
// first frame: the browser's audio context is not made on the way to it).
enum class AudioOpen { now, later };

class OpenAlAudio : public Listener {
 public:
  static constexpr double kFadeSeconds = 0.04;
  using Log = std::function<void(std::string_view)>;
  OpenAlAudio(std::string audioDir, Log log, AudioStreaming streaming = {}, AudioOpen when = AudioOpen::now);
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  bool available() const { return context_ != nullptr; }
  // Opens the device where it waited for this, and starts what is meant to be
  // playing by now: the loops and the sounds asked since, not those stopped or
  // gone with their scene. Once only; later calls do nothing.
  void open();
  // open() a step at a time, each in a frame of its own (each is a long frame on
  // a phone): the device opens, then the clips of what waits for it are read;
  // what the game asks meanwhile is still kept for open() to start. False once
  // there is nothing left but open().
  bool prepare();
  // Clip name to class ("voice", "music", ...): voices duck the music.
  void setClasses(std::map<std::string, std::string, std::less<>> classes) { classes_ = std::move(classes); }
  // While this says more files may still arrive (the page fetches some after
  // its menu), a clip that is not there yet stays silent without counting as missing.
  void setPending(std::function<bool()> pending) { pending_ = std::move(pending); }
  // Once a frame: the music follows the voices, and a streaming clip gets its next slice.
  void update(double dt);
  void onSound(const AudioSource& source, bool play) override;
  // A new scene: the old scene's sounds end with it; kept objects' sounds go on.
  void onScene(std::string_view name) override;
  // Focus lost and regained: everything that plays pauses and resumes.
  void pause();
  void resume();
  // Sources now playing, those fading out included (tests, the log).
  int playingCount() const;
  // The gain a source plays at now, 0 when it has none (tests).
  double sourceGain(const AudioSource& source) const;

 private:
  // A clip is one decoded buffer, or the encoded file of a Vorbis clip that
  // streams (with the reader that measured it, for the first stream to take
  // over), or the path of a WAV clip that streams.
  struct Clip {
    unsigned buffer = 0;
    SoundStream::Bytes ogg;
    std::unique_ptr<VorbisReader> opened;
    std::filesystem::path wav;
    bool streams() const { return ogg || !wav.empty(); }
  };
  struct Stream {
    std::string clip;
    SliceAhead ahead;
    std::vector<unsigned> buffers;   // all of the stream's
    std::vector<std::size_t> holds;  // the frames each of them holds while queued (0 while spare)
    std::vector<unsigned> spare;     // those not queued
    bool running = true;             // until the game stops it
    // Buffer `id` now holds `frames` (an id not the stream's is no buffer of it).
    void hold(unsigned id, std::size_t frames) {
      auto it = std::find(buffers.begin(), buffers.end(), id);
      if (it != buffers.end()) holds[static_cast<std::size_t>(it - buffers.begin())] = frames;
    }
    std::size_t queued() const { return std::accumulate(holds.begin(), holds.end(), std::size_t{0}); }
  };
  // What the game asked of a source: the parts of it a voice plays.
  struct Asked {
    std::string clip;
    bool loop = false;
    double volume = 1;
    bool persistent = false;
  };
  struct Voice {
    unsigned source = 0;
    bool persistent = false;
    double volume = 1;
    bool music = false, speech = false;
    std::unique_ptr<Stream> stream;
    double fade = 1, fadeTo = 1;  // the fade's gain now, and where it goes
  };
  void openDevice();
  void play(const AudioSource* key, const Asked& asked);
  Clip* clip(const std::string& name);
  bool startStream(Voice& v, const Asked& asked, Clip& c);
  bool feed(Voice& v, double dt);
  bool runsDry(const Voice& v, std::size_t budget, double dt) const;
  bool queueSlice(Voice& v);
  std::size_t sliceFrames(int sampleRate) const;
  void endStream(Voice& v);
  void applyGain(const Voice& v);
  void stopNow(Voice& v);
  bool finished(const Voice& v) const;
  unsigned freeSource();
  void report(const std::string& line);

  std::string dir_;
  Log log_;
  AudioStreaming streaming_;
  std::function<bool()> pending_;
  void* device_ = nullptr;
  void* context_ = nullptr;
  bool waiting_ = false;  // for open(); meanwhile asked_ holds what should play
  int prepared_ = 0;      // steps of prepare() done
  std::vector<std::pair<const AudioSource*, Asked>> asked_;
  std::map<std::string, Clip> clips_;
  std::set<std::string> broken_;
  std::map<const AudioSource*, Voice> voices_;
  std::vector<unsigned> idle_;
  std::vector<unsigned> paused_;
  bool held_ = false;  // paused (focus lost, page hidden) until resume()
  std::map<std::string, std::string, std::less<>> classes_;
  Ducker ducker_;
  int sourceCount_ = 0;
};

}  // namespace gloop
