#pragma once
// Scene objects and their parts, found by exact name when a step runs: the one
// policy for a missing one. The names a script declares are checked when its
// scene loads (scene_names.h), so a missing one here is a name the load could not
// see (built at run time, "Bowl" + n) or one no class declares: an authoring fault
// all the same. The lookup throws MissingPart; the engine catches it where it
// called the script (Engine::runStep), reports it once as an error naming the
// scene and the object, and skips only that step: the run goes on, and
// failed() tells whoever runs it that a fault happened.
//
// `optional` is for an object that only some scenes have: it says so at the call.
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/parts.h"

namespace gloop::lookup {

[[noreturn]] inline void missing(const std::string& what) { throw MissingPart(what); }

inline GameObject& object(const Engine& e, std::string_view name) {
  GameObject* o = e.find(name);
  if (!o) missing("no object \"" + std::string(name) + "\"");
  return *o;
}
inline GameObject& object(const Component& by, std::string_view name) { return object(by.engine(), name); }

template <class T>
T& part(GameObject& o) {
  T* p = o.get<T>();
  if (!p) {
    std::string type;
    if constexpr (requires { T::kType; })
      type = T::kType;  // a script class
    else
      type = T().typeName();
    missing("object \"" + o.name() + "\" has no " + type);
  }
  return *p;
}

template <class T>
T& part(const Component& by, std::string_view name) {
  return part<T>(object(by, name));
}

// An object whose name is made at run time (the caller says why, in a comment):
// null where absent.
inline GameObject* dynamic(const Engine& e, std::string_view name) { return e.findDynamic(name); }

// An object only some scenes have (the caller says which): null where absent.
// Where it is there, the part is not optional.
inline GameObject* optional(const Engine& e, std::string_view name) { return e.find(name); }
inline GameObject* optional(const Component& by, std::string_view name) {
  return optional(by.engine(), name);
}
template <class T>
T* optionalPart(const Engine& e, std::string_view name) {
  GameObject* o = optional(e, name);
  return o ? &part<T>(*o) : nullptr;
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
