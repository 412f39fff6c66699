#pragma once
// The host of the simulator and the tests: no window, no sound device; network
// reachability is whatever the scenario says.
#include "platform/host.h"

namespace gloop {

class HeadlessHost : public Host {
 public:
  bool networkReachable() const override { return network; }
  bool network = true;
};

}  // namespace gloop
