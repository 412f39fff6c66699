#pragma once
// The base of everything an object carries: engine parts (sprite, collider, ...)
// and the game's scripts. The engine calls the steps; see frame.h for their order.
#include <string>
#include <string_view>

namespace gloop {

class GameObject;
class Engine;

// Something an object carries; the engine calls its steps while it is live().
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The type's name as scene files and `%TYPE` targets spell it.
  virtual std::string_view typeName() const = 0;

  // The object that carries it.
  GameObject& gameObject() const { return *owner_; }
  // The engine its object lives in.
  Engine& engine() const;

  // Whether it is switched on (a disabled component gets no steps).
  bool enabled() const { return enabled_; }
  // Switches it on or off; onEnable / onDisable follow when that changes.
  void setEnabled(bool on);
  // Removed components get no further calls and are freed at the end of the frame.
  bool removed() const { return removed_; }
  // Whether start() has run.
  bool started() const { return started_; }
  // Active object, enabled component, not removed.
  bool live() const;

  // Steps. Press, drag and release reach only components that take presses.
  // Once, before its first update (a new scene's at step 3 of its first frame).
  virtual void start() {}
  // Every frame while live, in scene order.
  virtual void update() {}
  // Switched on while its object is active, or (once started) its object became active.
  virtual void onEnable() {}
  // Once started: switched off, its object went inactive, it was removed or its scene ended.
  virtual void onDisable() {}
  // A box began to overlap this object's trigger.
  virtual void onTriggerEnter(GameObject& /*other*/) {}
  // The pointer went down on this object (only when takesPress()).
  virtual void onPress() {}
  // The pointer moved while holding this object.
  virtual void onDrag() {}
  // The pointer let go of this object.
  virtual void onRelease() {}
  // Whether a press on its object reaches it (and blocks what lies below).
  virtual bool takesPress() const { return false; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool removed_ = false;
  bool started_ = false;
};

}  // namespace gloop
