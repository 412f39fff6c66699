#pragma once
// The host of the simulator and the tests: no window, no sound device; network
// reachability is whatever the scenario says, and links open unless told not to.
#include <functional>
#include <string_view>

#include "platform/host.h"

namespace gloop {

class HeadlessHost : public Host {
 public:
  bool networkReachable() const override { return network; }
  bool openLink(std::string_view url) override { return opener ? opener(url) : linksOpen; }
  bool network = true;
  bool linksOpen = true;  // false: as a desktop without a browser
  // Where links go instead, when set (the page's live game after its scenario).
  std::function<bool(std::string_view)> opener;
};

}  // namespace gloop
