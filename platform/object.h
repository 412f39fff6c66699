#pragma once
// A named node of the scene graph. Objects are found by exact, case-sensitive
// name at the moment of use (Engine::find); positions are 2D with a z that passes
// through, rotations are Euler degrees of which z is used.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace gloop {

class Engine;

// Kept by the tween system on every object, so that finding an object's tweens
// costs the same however many others run.
struct TweenLinks {
  uint32_t first = UINT32_MAX;  // its first running tween
  uint32_t completions = 0;     // running tweens that call back to it
};

// A named thing in a scene: a transform in a hierarchy, carrying components.
class GameObject {
 public:
  // Made by Engine::create or the scene builder, not by hand.
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Its name, as scene files and lookups spell it.
  const std::string& name() const { return name_; }
  // Renames it; lookups find it by the new name from then on.
  void setName(std::string n) { name_ = std::move(n); }
  // Its tag ("Untagged" unless the scene gives one).
  const std::string& tag() const { return tag_; }
  // Sets the tag Engine::findWithTag matches.
  void setTag(std::string t) { tag_ = std::move(t); }
  // The engine it lives in.
  Engine& engine() const { return *engine_; }

  // Activation: an object is active in the hierarchy when it and all its parents are.
  bool activeSelf() const { return active_; }
  // Whether it and every parent are active: only then do its components run and draw.
  bool activeInHierarchy() const;
  // Switches it on or off; its started components hear onEnable / onDisable when that changes what is live.
  void setActive(bool on);

  // Hierarchy. Children are not owned by their parent; the scene owns every object.
  GameObject* parent() const { return parent_; }
  // Moves it under `p` (null: the top); keepWorld keeps where it is on screen.
  void setParent(GameObject* p, bool keepWorld = false);
  // Its direct children, in order.
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject* findChild(std::string_view name) const;  // direct children first, then deeper

  // Transform.
  Vec3 localPosition() const { return localPos_; }
  // Moves it relative to its parent.
  void setLocalPosition(Vec3 p) { localPos_ = p; }
  // Its angles in degrees relative to its parent (z turns it in the plane).
  Vec3 localEuler() const { return localEuler_; }
  // Sets its angles relative to its parent.
  void setLocalEuler(Vec3 e) { localEuler_ = e; }
  // Its scale relative to its parent.
  Vec3 localScale() const { return localScale_; }
  // Sets its scale relative to its parent.
  void setLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;  // world
  void setPosition(Vec3 world);
  Vec3 euler() const;  // world; x and y pass through, z adds up the parents
  void setEuler(Vec3 world);
  // Its scale in the world: its own times its parents'.
  Vec3 lossyScale() const;
  Vec2 right() const;  // the local x axis in world space, unit length
  Vec2 up() const;
  // Its transform relative to its parent.
  Affine localMatrix() const;
  // Its transform in the world: its parents' applied after its own.
  Affine worldMatrix() const;
  // Moves along the object's own axes (x and y scaled by nothing: a pure direction in local frame).
  void translateSelf(Vec3 delta);
  // Turns it in the plane by `degreesZ`, anticlockwise.
  void rotateSelf(double degreesZ) { localEuler_.z += degreesZ; }

  // Components, in the order they were added.
  template <class T, class... A>
  T* add(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (!c->removed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->removed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  bool remove() {
    if (T* t = get<T>()) return remove(t);
    return false;
  }
  // The first component not removed whose typeName() is this, or null.
  Component* getByType(std::string_view typeName) const;
  // Removes one of its components (onDisable if it was live); false when it is not one of them.
  bool remove(Component* c);
  // Every component, removed ones too until the frame's end; in the order added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Takes a component made elsewhere (what add<T> does); the engine starts it as frame.h says.
  void attach(std::unique_ptr<Component> c);
  // Frees components removed during the frame.
  void sweepRemoved();

  // Survives scene loads.
  bool persistent() const { return persistent_; }
  // Keeps it (on) across scene loads, or lets it end with its scene.
  void setPersistent(bool on) { persistent_ = on; }
  // Destruction is deferred to the end of the frame.
  bool destroyed() const { return destroyed_; }
  // Marks it and its children destroyed; they are freed at the end of the frame.
  void destroy();

  // Position in the load order of its scene, used to break sorting-order ties.
  int serial() const { return serial_; }
  // Set by the scene builder.
  void setSerial(int s) { serial_ = s; }
  // Part of the running game, not still being built from a scene file.
  bool adopted() const { return adopted_; }

  // The tween system's bookkeeping of the tweens on it and calling back to it.
  TweenLinks& tweenLinks() const { return tweenLinks_; }

 private:
  friend class Engine;
  void activationChanged(bool wasActive);

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool persistent_ = false;
  bool destroyed_ = false;
  bool adopted_ = false;  // part of the running game (not still being built from a scene file)
  int serial_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPos_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
  mutable TweenLinks tweenLinks_;  // bookkeeping, not the object's state; beside what tweens touch
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace gloop
