/*
 * Throws MissingPart when a ref is used unresolved or its object lacks a part, and searches an
 * object's descendants by name.
 */
#include "platform/ref.h"

#include "platform/engine.h"

namespace gloop {

GameObject& RefBase::target() const {
  if (!object_) throw MissingPart("no object \"" + name_ + "\"");
  return *object_;
}

GameObject* childNamed(const GameObject& o, std::string_view name) {
  for (GameObject* c : o.children())
    if (!c->destroyed() && c->name() == name) return c;
  // Grandchildren count only when no direct child matches.
  for (GameObject* c : o.children())
    if (GameObject* deeper = childNamed(*c, name)) return deeper;
  return nullptr;
}

void RefBase::lacks(std::string_view part) const {
  throw MissingPart("object \"" + name_ + "\" has no " + std::string(part));
}

}  // namespace gloop
