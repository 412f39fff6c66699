#include "platform/audio/ducker.h"

#include <algorithm>
#include <cmath>

namespace gloop {

double Ducker::step(bool voiceSpeaking, double dt) {
  dt = std::max(dt, 0.0);
  quiet_ = voiceSpeaking ? 0 : quiet_ + dt;
  if (quiet_ <= shape_.holdSeconds) {
    // Down (a short line still gets the whole dip), and held there.
    const double rate = shape_.downSeconds > 0 ? -shape_.depthDb / shape_.downSeconds : 1e9;
    db_ = std::max(shape_.depthDb, db_ - rate * dt);
    releaseFrom_ = db_;
    return gain();
  }
  // Back up along a smoothstep: no corner where it leaves the dip or reaches full.
  const double p =
      shape_.upSeconds > 0 ? std::min(1.0, (quiet_ - shape_.holdSeconds) / shape_.upSeconds) : 1.0;
  db_ = releaseFrom_ * (1 - p * p * (3 - 2 * p));
  return gain();
}

double Ducker::gain() const { return std::pow(10.0, db_ / 20.0); }

}  // namespace gloop
