#pragma once
// The desktop's platform services: network reachability (any network
// interface other than loopback is up; GLOOP_OFFLINE=1 says there is none),
// links through the system's browser, the pointer's visibility and the log.
#include <chrono>

#include "platform/events.h"
#include "platform/host.h"

namespace gloop {

class SdlWindow;

class SdlHost : public Host, public Listener {
 public:
  explicit SdlHost(SdlWindow* window) : window_(window) {}
  bool networkReachable() const override;
  bool openLink(std::string_view url) override;
  void onCursorVisible(bool visible) override;
  void onLog(std::string_view line) override;
  void onError(std::string_view text) override;

 private:
  SdlWindow* window_;
  mutable bool reachable_ = true;
  mutable std::chrono::steady_clock::time_point checked_{};
  mutable bool everChecked_ = false;
};

}  // namespace gloop
