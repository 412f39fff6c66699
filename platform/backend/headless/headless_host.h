#pragma once
// The host of the simulator and the tests: no window, no sound device; network
// reachability is whatever the scenario says, and links open unless told not to.
#include "platform/host.h"

namespace gloop {

class HeadlessHost : public Host {
 public:
  bool networkReachable() const override { return network; }
  bool openLink(std::string_view) override { return linksOpen; }
  bool network = true;
  bool linksOpen = true;  // false: as a desktop without a browser
};

}  // namespace gloop
