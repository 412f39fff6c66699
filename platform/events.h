#pragma once
// What the game does that someone outside may want to see or act on: the
// simulator prints these, backends play sounds and open links from them.
// Every call has a default that does nothing.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gloop {

class AudioSource;
class ParticleSystem;

// How a script looked an object up: by name, by tag, or by a name made at run
// time (a count, the item in play), which no load can check.
enum class LookupKind { Name, Tag, Dynamic };

// Extra fields of an SDK event, in the order they were added.
using SdkField = std::pair<std::string, std::variant<bool, std::string>>;

// Hears what the game does; override only what you act on.
class Listener {
 public:
  virtual ~Listener() = default;
  // A scene was built and is now the current one.
  virtual void onScene(std::string_view /*name*/) {}
  // A debug line (only made where the host shows log lines).
  virtual void onLog(std::string_view /*line*/) {}
  // A progress key was written with this value.
  virtual void onStore(std::string_view /*key*/, int /*value*/) {}
  // The game asked the advertising SDK for something ("initialise", "showBanner", ...).
  virtual void onAd(std::string_view /*operation*/) {}
  // The advertising SDK reported an event, with its fields.
  virtual void onSdk(std::string_view /*event*/, const std::vector<SdkField>& /*fields*/) {}
  // A sound is to start (play) or stop; a backend plays it.
  virtual void onSound(const AudioSource& /*source*/, bool /*play*/) {}
  // A particle system started (play) or stopped.
  virtual void onParticles(const ParticleSystem& /*system*/, bool /*play*/) {}
  // A link is to be opened (a backend opens only what linkToOpen allows).
  virtual void onOpen(std::string_view /*url*/) {}
  // The game asked to end (Engine::quit).
  virtual void onQuit() {}
  // The screen should now be held this way ("landscape", "portrait").
  virtual void onOrientation(std::string_view /*orientation*/) {}
  // The mouse cursor should be shown or hidden.
  virtual void onCursorVisible(bool /*visible*/) {}
  // A fault, named with where it happened; shown where a developer sees it.
  virtual void onError(std::string_view /*text*/) {}
  // A script (or the engine for one) looked an object up.
  virtual void onLookup(std::string_view /*name*/, LookupKind /*kind*/) {}
};

// Fans one event out to many listeners.
class Broadcast : public Listener {
 public:
  // Adds a listener, heard after those added before; it must outlive its place here.
  void add(Listener* l) { listeners_.push_back(l); }
  // The listener hears nothing more.
  void removeListener(Listener* l) { std::erase(listeners_, l); }
  void onScene(std::string_view n) override {
    each([&](Listener& l) { l.onScene(n); });
  }
  void onLog(std::string_view t) override {
    each([&](Listener& l) { l.onLog(t); });
  }
  void onStore(std::string_view k, int v) override {
    each([&](Listener& l) { l.onStore(k, v); });
  }
  void onAd(std::string_view o) override {
    each([&](Listener& l) { l.onAd(o); });
  }
  void onSdk(std::string_view e, const std::vector<SdkField>& f) override {
    each([&](Listener& l) { l.onSdk(e, f); });
  }
  void onSound(const AudioSource& s, bool p) override {
    each([&](Listener& l) { l.onSound(s, p); });
  }
  void onParticles(const ParticleSystem& s, bool p) override {
    each([&](Listener& l) { l.onParticles(s, p); });
  }
  void onOpen(std::string_view u) override {
    each([&](Listener& l) { l.onOpen(u); });
  }
  void onQuit() override {
    each([&](Listener& l) { l.onQuit(); });
  }
  void onOrientation(std::string_view o) override {
    each([&](Listener& l) { l.onOrientation(o); });
  }
  void onCursorVisible(bool v) override {
    each([&](Listener& l) { l.onCursorVisible(v); });
  }
  void onError(std::string_view t) override {
    each([&](Listener& l) { l.onError(t); });
  }
  void onLookup(std::string_view n, LookupKind kind) override {
    each([&](Listener& l) { l.onLookup(n, kind); });
  }

 private:
  template <class F>
  void each(F f) {
    for (Listener* l : listeners_) f(*l);
  }
  std::vector<Listener*> listeners_;
};

}  // namespace gloop
