#pragma once
// The base of everything an object carries: engine parts (sprite, collider, ...)
// and the game's scripts. The engine calls the steps; see frame.h for their order.
#include <string>
#include <string_view>

namespace gloop {

class GameObject;
class Engine;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The type's name as scene files and `%TYPE` targets spell it.
  virtual std::string_view typeName() const = 0;

  GameObject& gameObject() const { return *owner_; }
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Removed components get no further calls and are freed at the end of the frame.
  bool removed() const { return removed_; }
  bool started() const { return started_; }
  // Active object, enabled component, not removed.
  bool live() const;

  // Steps. Press, drag and release reach only components that take presses.
  virtual void start() {}
  virtual void update() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onTriggerEnter(GameObject& /*other*/) {}
  virtual void onPress() {}
  virtual void onDrag() {}
  virtual void onRelease() {}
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
