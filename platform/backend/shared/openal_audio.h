#pragma once
// Plays the game's sounds through OpenAL: openal-soft on the desktop,
// Emscripten's built-in OpenAL on the page. Each AudioSource gets its own
// OpenAL source; clips are decoded once from AUDIO_DIR/NAME.ogg or NAME.wav,
// whichever the build shipped. A missing or broken clip is logged once and
// stays silent. Without a sound device the game plays silently and says so once.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"

namespace gloop {

class OpenAlAudio : public Listener {
 public:
  using Log = std::function<void(std::string_view)>;
  OpenAlAudio(std::string audioDir, Log log);
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  bool available() const { return context_ != nullptr; }
  void onSound(const AudioSource& source, bool play) override;
  // A new scene: the old scene's sounds end with it; kept objects' sounds go on.
  void onScene(std::string_view name) override;
  // Focus lost and regained: everything that plays pauses and resumes.
  void pause();
  void resume();
  // Sources now playing (tests, the log).
  int playingCount() const;

 private:
  struct Voice {
    unsigned source = 0;
    bool persistent = false;
  };
  unsigned buffer(const std::string& clip);
  unsigned freeSource();
  void report(const std::string& line);

  std::string dir_;
  Log log_;
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::map<std::string, unsigned> buffers_;
  std::set<std::string> broken_;
  std::map<const AudioSource*, Voice> voices_;
  std::vector<unsigned> idle_;
  std::vector<unsigned> paused_;
  int sourceCount_ = 0;
};

}  // namespace gloop
