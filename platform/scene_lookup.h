#pragma once
// Scene objects and their parts, found by exact name when a step runs: the
// engine's one policy for a missing one. The names a script declares are checked
// when its scene loads (scene_names.h), so what is missing here is a name built
// at run time ("Bowl" + n) or one no class declares: an authoring fault all the
// same. The step throws, and the engine reports it once, naming the scene and
// the object, and stops the run rather than play on half-built.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/parts.h"

namespace gloop::lookup {

class MissingPart : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void missing(Engine& /*e*/, const std::string& what) { throw MissingPart(what); }

inline GameObject& object(const Component& by, std::string_view name) {
  GameObject* o = by.engine().find(name);
  if (!o) missing(by.engine(), "no object \"" + std::string(name) + "\"");
  return *o;
}

template <class T>
T& part(GameObject& o) {
  T* p = o.get<T>();
  if (!p) missing(o.engine(), "object \"" + o.name() + "\" has no " + std::string(T().typeName()));
  return *p;
}

template <class T>
T& part(const Component& by, std::string_view name) {
  return part<T>(object(by, name));
}

inline void show(const Component& by, std::string_view name) { part<Sprite>(by, name).show(); }
inline void hide(const Component& by, std::string_view name) { part<Sprite>(by, name).hide(); }
inline void playSound(const Component& by, std::string_view name) { part<AudioSource>(by, name).play(); }
inline void playParticles(const Component& by, std::string_view name) {
  part<ParticleSystem>(by, name).play();
}

// A name built from a counter: twice(3) is "33".
inline std::string twice(int n) { return std::to_string(n) + std::to_string(n); }

}  // namespace gloop::lookup
