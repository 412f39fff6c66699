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
  if (!active || !started_) return;
  if (on)
    onEnable();
  else
    onDisable();
}

}  // namespace gloop
