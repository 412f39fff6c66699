#include "platform/backend/shared/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/audio/sound.h"
#include "platform/audio/vorbis.h"
#include "platform/object.h"
#include "platform/parts.h"

namespace gloop {

namespace {
// Enough for the music, a voice, a stream and a few effects at once.
constexpr int kMaxSources = 24;
}  // namespace

OpenAlAudio::OpenAlAudio(std::string audioDir, Log log, AudioStreaming streaming, AudioOpen when)
    : dir_(std::move(audioDir)),
      log_(std::move(log)),
      streaming_(streaming),
      waiting_(when == AudioOpen::later) {
  if (!waiting_) openDevice();
}

void OpenAlAudio::openDevice() {
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    report("no sound device: the game plays silently");
    return;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    report("the sound device does not open: the game plays silently");
    return;
  }
  device_ = dev;
  context_ = ctx;
}

bool OpenAlAudio::prepare() {
  if (!waiting_ || prepared_ == 2) return false;
  if (prepared_++ == 0) {
    openDevice();
    return true;
  }
  if (!context_) return false;
  for (const auto& [key, a] : asked_) clip(a.clip);
  return true;
}

void OpenAlAudio::open() {
  if (!waiting_) return;
  if (prepared_ == 0) prepare();
  waiting_ = false;
  auto asked = std::move(asked_);
  asked_.clear();
  for (const auto& [key, a] : asked) play(key, a);
}

OpenAlAudio::~OpenAlAudio() {
  if (!context_) return;
  for (auto& [src, v] : voices_) {
    endStream(v);
    idle_.push_back(v.source);
  }
  for (unsigned s : idle_) {
    ALuint id = s;
    alSourceStop(id);
    alDeleteSources(1, &id);
  }
  for (auto& [name, c] : clips_) {
    ALuint id = c.buffer;
    if (id) alDeleteBuffers(1, &id);
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlAudio::report(const std::string& line) {
  if (log_) log_(line);
}

OpenAlAudio::Clip* OpenAlAudio::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return &it->second;
  if (broken_.count(name)) return nullptr;
  // Clip names come from scene files: only plain names reach the file system.
  bool plain = !name.empty() && name[0] != '.' && name.find_first_of("/\\") == std::string::npos;
  try {
    if (!plain) throw std::runtime_error("bad clip name \"" + name + "\"");
    // NAME.ogg where the build shipped Vorbis (the page), NAME.wav otherwise.
    const auto file = soundFile(dir_, name);
    std::error_code ec;
    if (pending_ && !std::filesystem::exists(file, ec) && pending_()) return nullptr;
    WavSound wav;
    if (file.extension() == ".ogg") {
      auto ogg = std::make_shared<const std::vector<std::uint8_t>>(readSoundFile(file));
      auto reader = std::make_unique<VorbisReader>(*ogg, file.string());
      if (static_cast<double>(reader->lengthFrames()) > streaming_.aboveSeconds * reader->sampleRate())
        return &(clips_[name] = Clip{0, std::move(ogg), std::move(reader), {}});
      wav = reader->readAll();
    } else if (file.extension() == ".wav") {
      // A long WAV is read from its file as it plays.
      WavReader reader(file);
      if (static_cast<double>(reader.lengthFrames()) > streaming_.aboveSeconds * reader.sampleRate())
        return &(clips_[name] = Clip{0, nullptr, nullptr, file});
      wav = reader.readAll();
    } else {
      wav = loadSound(file);
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, wav.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, wav.samples.data(),
                 static_cast<ALsizei>(wav.samples.size() * sizeof(int16_t)), wav.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      throw std::runtime_error("OpenAL refuses the sound " + name);
    }
    return &(clips_[name] = Clip{id, nullptr, nullptr, {}});
  } catch (const std::exception& e) {
    broken_.insert(name);
    report(std::string("sound not played: ") + e.what());
    return nullptr;
  }
}

// The source plays the stream from its start: its first slice is queued now,
// the rest by feed() as it plays.
bool OpenAlAudio::startStream(Voice& v, const Asked& asked, Clip& c) {
  try {
    // The first stream of a clip takes the reader that measured it; later ones open their own.
    auto sound = [&] {
      if (!c.ogg) return SoundStream(c.wav, asked.loop);
      if (!c.opened) return SoundStream(c.ogg, asked.clip + ".ogg", asked.loop);
      const std::unique_ptr<VorbisReader> opened = std::move(c.opened);
      return SoundStream(c.ogg, std::move(*opened), asked.loop);
    };
    SoundStream opened = sound();
    const std::size_t frames = sliceFrames(opened.sampleRate());
    v.stream.reset(new Stream{asked.clip, SliceAhead(std::move(opened), frames), {}, {}, {}, true});
  } catch (const std::exception& e) {
    broken_.insert(asked.clip);
    clips_.erase(asked.clip);
    report(std::string("sound not played: ") + e.what());
    return false;
  }
  Stream& st = *v.stream;
  st.buffers.resize(static_cast<std::size_t>(std::max(streaming_.slices, 2)));
  alGenBuffers(static_cast<ALsizei>(st.buffers.size()), st.buffers.data());
  if (alGetError() != AL_NO_ERROR) {
    st.buffers.clear();
    v.stream.reset();
    report("OpenAL has no buffers for the sound " + asked.clip);
    return false;
  }
  st.holds.assign(st.buffers.size(), 0);
  st.spare = st.buffers;
  if (!st.ahead.over()) queueSlice(v);
  return v.stream != nullptr;
}

std::size_t OpenAlAudio::sliceFrames(int sampleRate) const {
  return static_cast<std::size_t>(std::max(1.0, std::round(streaming_.sliceSeconds * sampleRate)));
}

// The next slice, whole, into a spare buffer at the end of the queue; true when
// one was queued (a sound that ends on a slice's edge has an empty last one).
bool OpenAlAudio::queueSlice(Voice& v) {
  Stream& st = *v.stream;
  std::span<const std::int16_t> slice;
  try {
    slice = st.ahead.take();
  } catch (const std::exception& e) {
    broken_.insert(st.clip);
    clips_.erase(st.clip);
    report(std::string("sound not played: ") + e.what());
    endStream(v);
    return false;
  }
  if (slice.empty()) return false;
  const auto channels = static_cast<std::size_t>(st.ahead.channels());
  ALuint id = st.spare.back();
  alBufferData(id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, slice.data(),
               static_cast<ALsizei>(slice.size() * sizeof(std::int16_t)), st.ahead.sampleRate());
  alSourceQueueBuffers(v.source, 1, &id);
  st.spare.pop_back();
  st.hold(id, slice.size() / channels);
  return true;
}

// Whether the source plays out what is queued before the slice ahead is whole
// at `budget` frames a frame of `dt` (with a frame to spare, which may be long).
bool OpenAlAudio::runsDry(const Voice& v, std::size_t budget, double dt) const {
  const Stream& st = *v.stream;
  ALint offset = 0;
  alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
  const auto played = static_cast<std::size_t>(std::max(offset, 0));
  const std::size_t queued = st.queued();
  if (played >= queued) return true;
  const double frames = std::ceil(static_cast<double>(st.ahead.left()) / static_cast<double>(budget)) + 1;
  return static_cast<double>(queued - played) < frames * dt * st.ahead.sampleRate();
}

// Buffers the source has finished with take the slice decoded ahead, and the
// next one is decoded a part a frame, not in a frame that hands OpenAL a slice:
// as fast as it plays while every buffer is queued, and a time faster for each
// free one, so that a queue just started (or behind) fills within a slice or
// two. A source that would otherwise run dry (behind a long frame) has the rest
// of its slice decoded at once. True when a slice was queued.
bool OpenAlAudio::feed(Voice& v, double dt) {
  Stream& st = *v.stream;
  ALint processed = 0;
  alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint id = 0;
    alSourceUnqueueBuffers(v.source, 1, &id);
    st.spare.push_back(id);
    st.hold(id, 0);
  }
  SliceAhead& ahead = st.ahead;
  // At most four times as fast as it plays, as with four buffers: more buffers
  // reach further ahead without costing a frame more decoding.
  const double faster = static_cast<double>(std::min<std::size_t>(st.spare.size() + 1, 4));
  const double pace = faster * std::max(dt, 0.0) * ahead.sampleRate();
  const auto budget = std::clamp(static_cast<std::size_t>(std::ceil(pace)),
                                 std::max<std::size_t>(ahead.sliceFrames() / 32, 1),
                                 std::max<std::size_t>(ahead.sliceFrames() / 2, 1));
  if (!st.spare.empty() && !ahead.over() && (ahead.left() == 0 || runsDry(v, budget, dt)))
    return queueSlice(v);
  ahead.decode(budget);
  return false;
}

void OpenAlAudio::endStream(Voice& v) {
  if (!v.stream) return;
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, 0);
  alDeleteBuffers(static_cast<ALsizei>(v.stream->buffers.size()), v.stream->buffers.data());
  v.stream.reset();
}

// Played out: a clip that has ended, or a stream the game stopped or that gave its
// last slice (one that merely ran dry, behind a long frame, is started again).
bool OpenAlAudio::finished(const Voice& v) const {
  ALint state = 0;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  if (state != AL_STOPPED && state != AL_INITIAL) return false;
  return !v.stream || !v.stream->running || v.stream->ahead.over();
}

unsigned OpenAlAudio::freeSource() {
  // Voices that have finished give their source back.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (finished(it->second)) {
      endStream(it->second);
      idle_.push_back(it->second.source);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  if (idle_.empty() && sourceCount_ < kMaxSources) {
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() == AL_NO_ERROR) {
      ++sourceCount_;
      return id;
    }
  }
  if (idle_.empty()) return 0;
  unsigned s = idle_.back();
  idle_.pop_back();
  return s;
}

void OpenAlAudio::onSound(const AudioSource& src, bool play) {
  if (waiting_) {
    // Kept for open(): the latest ask of each source, in the order asked.
    auto it = std::find_if(asked_.begin(), asked_.end(), [&](const auto& a) { return a.first == &src; });
    if (it != asked_.end()) asked_.erase(it);
    if (play) asked_.push_back({&src, Asked{src.clip, src.loop, src.volume, src.gameObject().persistent()}});
    return;
  }
  if (!context_) return;
  if (play) {
    this->play(&src, Asked{src.clip, src.loop, src.volume, src.gameObject().persistent()});
    return;
  }
  auto it = voices_.find(&src);
  if (it == voices_.end()) return;
  Voice& v = it->second;
  ALint state = 0;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  // Only what is heard fades; update() stops it once the fade is down.
  if (state == AL_PLAYING && v.fade > 0)
    v.fadeTo = 0;
  else
    stopNow(v);
}

void OpenAlAudio::stopNow(Voice& v) {
  alSourceStop(v.source);
  v.fade = v.fadeTo = 0;
  if (v.stream) v.stream->running = false;
}

void OpenAlAudio::applyGain(const Voice& v) {
  alSourcef(v.source, AL_GAIN, static_cast<ALfloat>(v.volume * (v.music ? ducker_.gain() : 1.0) * v.fade));
}

void OpenAlAudio::play(const AudioSource* key, const Asked& asked) {
  if (!context_) return;
  Clip* c = clip(asked.clip);
  if (!c) return;
  auto it = voices_.find(key);
  if (it == voices_.end()) {
    unsigned s = freeSource();
    if (!s) return;  // all sources busy: this effect is dropped
    it = voices_.emplace(key, Voice{s, false, 1, false, false, nullptr}).first;
  }
  ALuint s = it->second.source;
  Voice& v = it->second;
  v.persistent = asked.persistent;
  v.volume = asked.volume;
  const auto cls = classes_.find(asked.clip);
  v.music = cls != classes_.end() && cls->second == "music";
  v.speech = cls != classes_.end() && cls->second == "voice";
  endStream(v);
  alSourceStop(s);
  // A loop (the music, a pour) fades in: the sound switch turned on brings it back smoothly.
  v.fade = asked.loop ? 0 : 1;
  v.fadeTo = 1;
  applyGain(v);
  if (c->streams()) {
    // A stream loops by going on from its start: the source itself never loops.
    alSourcei(s, AL_BUFFER, 0);
    alSourcei(s, AL_LOOPING, AL_FALSE);
    if (!startStream(v, asked, *c)) return;
  } else {
    alSourcei(s, AL_BUFFER, static_cast<ALint>(c->buffer));
    alSourcei(s, AL_LOOPING, asked.loop ? AL_TRUE : AL_FALSE);
  }
  alSourcePlay(s);
  if (held_) {
    // Paused for now (the page is hidden): it starts with the rest on resume().
    alSourcePause(s);
    paused_.push_back(s);
  }
}

void OpenAlAudio::update(double dt) {
  if (!context_) return;
  bool speaking = false;
  for (auto& [src, v] : voices_) {
    if (!v.speech) continue;
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    speaking = speaking || state == AL_PLAYING;
  }
  ducker_.step(speaking, dt);
  const double fadeStep = std::max(dt, 0.0) / kFadeSeconds;
  for (auto& [src, v] : voices_) {
    const bool fading = v.fade != v.fadeTo;
    if (fading) {
      v.fade =
          v.fade < v.fadeTo ? std::min(v.fadeTo, v.fade + fadeStep) : std::max(v.fadeTo, v.fade - fadeStep);
      if (v.fade == 0) stopNow(v);
    }
    if (v.music || fading) applyGain(v);
  }
  for (auto& [src, v] : voices_) {
    if (!v.stream || !v.stream->running) continue;
    const bool queued = feed(v, dt);
    if (!v.stream || held_ || (v.stream->ahead.over() && !queued)) continue;
    // Ran dry behind a long frame: it goes on with the slice just queued.
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) alSourcePlay(v.source);
  }
}

double OpenAlAudio::sourceGain(const AudioSource& source) const {
  auto it = voices_.find(&source);
  if (!context_ || it == voices_.end()) return 0;
  ALfloat gain = 0;
  alGetSourcef(it->second.source, AL_GAIN, &gain);
  return gain;
}

void OpenAlAudio::onScene(std::string_view) {
  std::erase_if(asked_, [](const auto& a) { return !a.second.persistent; });
  if (!context_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.persistent) {
      ++it;
      continue;
    }
    endStream(it->second);
    alSourceStop(it->second.source);
    idle_.push_back(it->second.source);
    it = voices_.erase(it);
  }
}

void OpenAlAudio::pause() {
  held_ = true;
  if (!context_) return;
  for (auto& [src, v] : voices_) {
    // Nothing is heard while paused: what was fading out is done.
    if (v.fadeTo == 0) {
      stopNow(v);
      continue;
    }
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
      alSourcePause(v.source);
      paused_.push_back(v.source);
    }
  }
}

void OpenAlAudio::resume() {
  held_ = false;
  for (unsigned s : paused_) {
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(s);
  }
  paused_.clear();
}

int OpenAlAudio::playingCount() const {
  int n = 0;
  for (auto& [src, v] : voices_) {
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    n += state == AL_PLAYING;
  }
  return n;
}

}  // namespace gloop
