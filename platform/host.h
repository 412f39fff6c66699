#pragma once
// What a backend gives the engine besides hearing its events (events.h): the
// only engine header a backend needs. See platform/backend/README.md.
namespace gloop {

class Host {
 public:
  virtual ~Host() = default;
  virtual bool networkReachable() const = 0;
};

}  // namespace gloop
