#include "platform/ref.h"

#include "platform/engine.h"

namespace gloop {

GameObject& RefBase::target() const {
  if (!object_) throw MissingPart("no object \"" + name_ + "\"");
  return *object_;
}

void RefBase::lacks(std::string_view part) const {
  throw MissingPart("object \"" + name_ + "\" has no " + std::string(part));
}

}  // namespace gloop
