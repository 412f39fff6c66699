#include "platform/component.h"

#include "platform/object.h"

namespace gloop {

Engine& Component::engine() const { return owner_->engine(); }

bool Component::live() const {
  return !removed_ && enabled_ && owner_ && !owner_->destroyed() && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  bool active = owner_ && owner_->activeInHierarchy() && !removed_;
  enabled_ = on;
  if (!active) return;
  // Switching on reaches a component even before its start (an authored-off animator
  // switched on plays); switching off only matters once it has started.
  if (on)
    onEnable();
  else if (started_)
    onDisable();
}

}  // namespace gloop
