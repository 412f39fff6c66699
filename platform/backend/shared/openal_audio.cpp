#include "platform/backend/shared/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/audio/sound.h"
#include "platform/object.h"
#include "platform/parts.h"

namespace gloop {

namespace {
// Enough for the music, a voice, a stream and a few effects at once.
constexpr int kMaxSources = 24;
}  // namespace

OpenAlAudio::OpenAlAudio(std::string audioDir, Log log) : dir_(std::move(audioDir)), log_(std::move(log)) {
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

OpenAlAudio::~OpenAlAudio() {
  if (!context_) return;
  for (auto& [src, v] : voices_) idle_.push_back(v.source);
  for (unsigned s : idle_) {
    ALuint id = s;
    alSourceStop(id);
    alDeleteSources(1, &id);
  }
  for (auto& [name, b] : buffers_) {
    ALuint id = b;
    alDeleteBuffers(1, &id);
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlAudio::report(const std::string& line) {
  if (log_) log_(line);
}

unsigned OpenAlAudio::buffer(const std::string& clip) {
  if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
  if (broken_.count(clip)) return 0;
  // Clip names come from scene files: only plain names reach the file system.
  bool plain = !clip.empty() && clip[0] != '.' && clip.find_first_of("/\\") == std::string::npos;
  try {
    if (!plain) throw std::runtime_error("bad clip name \"" + clip + "\"");
    // NAME.ogg where the build shipped Vorbis (the page), NAME.wav otherwise.
    const auto file = soundFile(dir_, clip);
    std::error_code ec;
    if (pending_ && !std::filesystem::exists(file, ec) && pending_()) return 0;
    WavSound wav = loadSound(file);
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, wav.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, wav.samples.data(),
                 static_cast<ALsizei>(wav.samples.size() * sizeof(int16_t)), wav.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &id);
      throw std::runtime_error("OpenAL refuses the sound " + clip);
    }
    buffers_[clip] = id;
    return id;
  } catch (const std::exception& e) {
    broken_.insert(clip);
    report(std::string("sound not played: ") + e.what());
    return 0;
  }
}

unsigned OpenAlAudio::freeSource() {
  // Voices that have finished give their source back.
  for (auto it = voices_.begin(); it != voices_.end();) {
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED || state == AL_INITIAL) {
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
  if (!context_) return;
  auto it = voices_.find(&src);
  if (!play) {
    if (it != voices_.end()) alSourceStop(it->second.source);
    return;
  }
  ALuint buf = buffer(src.clip);
  if (!buf) return;
  if (it == voices_.end()) {
    unsigned s = freeSource();
    if (!s) return;  // all sources busy: this effect is dropped
    it = voices_.emplace(&src, Voice{s, false}).first;
  }
  ALuint s = it->second.source;
  Voice& v = it->second;
  v.persistent = src.gameObject().persistent();
  v.volume = src.volume;
  const auto cls = classes_.find(src.clip);
  v.music = cls != classes_.end() && cls->second == "music";
  v.speech = cls != classes_.end() && cls->second == "voice";
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buf));
  alSourcei(s, AL_LOOPING, src.loop ? AL_TRUE : AL_FALSE);
  alSourcef(s, AL_GAIN, static_cast<ALfloat>(v.volume * (v.music ? ducker_.gain() : 1.0)));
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
  const double duck = ducker_.step(speaking, dt);
  for (auto& [src, v] : voices_)
    if (v.music) alSourcef(v.source, AL_GAIN, static_cast<ALfloat>(v.volume * duck));
}

double OpenAlAudio::sourceGain(const AudioSource& source) const {
  auto it = voices_.find(&source);
  if (!context_ || it == voices_.end()) return 0;
  ALfloat gain = 0;
  alGetSourcef(it->second.source, AL_GAIN, &gain);
  return gain;
}

void OpenAlAudio::onScene(std::string_view) {
  if (!context_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.persistent) {
      ++it;
      continue;
    }
    alSourceStop(it->second.source);
    idle_.push_back(it->second.source);
    it = voices_.erase(it);
  }
}

void OpenAlAudio::pause() {
  if (!context_) return;
  held_ = true;
  for (auto& [src, v] : voices_) {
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
