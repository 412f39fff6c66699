#include "platform/audio/ducker.h"

#include <algorithm>
#include <cmath>

namespace gloop {

double Ducker::step(bool voiceSpeaking, double dt) {
  dt = std::max(dt, 0.0);
  if (voiceSpeaking) {
    const double rate = shape_.downSeconds > 0 ? -shape_.depthDb / shape_.downSeconds : 1e9;
    db_ = std::max(shape_.depthDb, db_ - rate * dt);
  } else {
    const double rate = shape_.upSeconds > 0 ? -shape_.depthDb / shape_.upSeconds : 1e9;
    db_ = std::min(0.0, db_ + rate * dt);
  }
  return gain();
}

double Ducker::gain() const { return std::pow(10.0, db_ / 20.0); }

}  // namespace gloop
