#pragma once
// Draggable items: a scene script adds one of these to an object when it is
// ready to be used, a trigger script removes it when the object has arrived.
// All six share one set of mechanics (DragMechanics); they differ in their
// sounds and the hint arrow. What differs between the items of one kind (a
// dropper that stops pulsing, a second hint, a held look, the shaping) is set
// on the drag by whoever adds it, or by the scene file: never read off a name.
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/parts.h"
#include "platform/script.h"

namespace gloop {

// A list of parameterless callbacks, called in subscription order.
class DragNotification {
 public:
  using Handle = std::size_t;
  Handle subscribe(std::function<void()> fn);
  void unsubscribe(Handle h);
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  // Calls every callback subscribed when the call begins.
  void notify() const;

 private:
  struct Entry {
    Handle handle;
    std::function<void()> fn;
  };
  std::vector<Entry> entries_;
  Handle next_ = 1;
};

// The press / drag / release steps every variant shares. The item keeps its
// grip point under the finger and lies in the plane z = 0 while held.
class DragMechanics {
 public:
  virtual ~DragMechanics() = default;

  Vec3 offset{};  // item's world position minus the pointer, taken at the press
  Vec3 Pos{};     // item's local position when the component started
  DragNotification ActionDownEvent;
  DragNotification ActionMoveEvent;
  DragNotification ActionUpEvent;

  // While held, the item's own tweens pause (the colour dropper's pulse) and it
  // draws at `held`; let go, they resume and it draws at `rest`.
  struct Lift {
    int held = 0, rest = 0;
  };
  std::optional<Lift> lift;
  // A second hint that hides while the item is held (the freezer's arrow at the bowl).
  Sprite* hint = nullptr;
  // A look shown in place of the item's own while it is held (a decoration).
  GameObject* heldLook = nullptr;

 protected:
  enum class Arrow {
    Never,        // never touches `Arrow`
    AroundCases,  // shown after the press steps, hidden after the release steps
    AfterSound,   // shown right after the press sound, hidden right after the release sound
  };
  struct Style {
    bool sounds = true;  // `touch` at press, `click` at release
    Arrow arrow = Arrow::AroundCases;
    bool goesHome = true;  // release puts the item back at `Pos`
  };

  virtual Style style() const = 0;
  // After the item has moved in a drag step, before ActionMoveEvent.
  virtual void moved(GameObject& /*item*/) {}

  // The sounds and the hint arrow, for a variant with them: its describe registers them.
  Ref<AudioSource> touch{"touch"};
  Ref<AudioSource> click{"click"};
  Ref<Sprite> arrow{"Arrow"};
  template <class T>
  static void describeSoundsAndArrow(Describe<T>& d) {
    d.ref(&T::touch).ref(&T::click).ref(&T::arrow);
  }

  void dragStart(GameObject& item);
  void dragPress(GameObject& item);
  void dragMove(GameObject& item);
  void dragRelease(GameObject& item);

 private:
  void pressed(GameObject& item);
  void released(GameObject& item);
};

// Binds the shared mechanics to the engine's steps for script class T.
template <class T>
class DragItem : public ScriptOf<T>, public DragMechanics {
 public:
  void start() override { dragStart(this->gameObject()); }
  void onPress() override { dragPress(this->gameObject()); }
  void onDrag() override { dragMove(this->gameObject()); }
  void onRelease() override { dragRelease(this->gameObject()); }
};

// Clear glue and detergent scenes.
class clear_drag : public DragItem<clear_drag> {
 public:
  static constexpr std::string_view kType = "clear_drag";
  static void describe(Describe<clear_drag>& d) { describeSoundsAndArrow(d); }

 protected:
  Style style() const override { return {}; }
};

// Floor slime, coconut and freezer scenes.
class floor_drag : public DragItem<floor_drag> {
 public:
  static constexpr std::string_view kType = "floor_drag";
  static void describe(Describe<floor_drag>& d) { describeSoundsAndArrow(d); }

 protected:
  Style style() const override { return {}; }
};

// Mixing bowls and the final scene's decorations (their held look, "heldLook",
// comes from the scene file).
class final_drag : public DragItem<final_drag> {
 public:
  static constexpr std::string_view kType = "final_drag";
  static void describe(Describe<final_drag>& d);

 protected:
  Style style() const override { return {true, Arrow::AfterSound, true}; }
};

// The moulding scene's bowl and shaping tool. With `shaping`, rubbing the item
// over the mould grows `shaping->slime`; at full size the drag ends and
// `shaping->done` is called (the scene that added it says what comes next).
class moulding_drag : public DragItem<moulding_drag> {
 public:
  static constexpr std::string_view kType = "moulding_drag";
  static void describe(Describe<moulding_drag>& d) { describeSoundsAndArrow(d); }

  struct Shaping {
    GameObject* slime = nullptr;
    std::function<void()> done;
  };
  std::optional<Shaping> shaping;
  bool showsArrow = false;  // the hint arrow shows while it is held
  double alpha = 0;         // shaping progress

 protected:
  Style style() const override { return {true, showsArrow ? Arrow::AroundCases : Arrow::Never, true}; }
  void moved(GameObject& item) override;
};

// May be carried by an authored object: no sounds, no arrow, stays where dropped.
class DragMixIngredients : public DragItem<DragMixIngredients> {
 public:
  static constexpr std::string_view kType = "DragMixIngredients";

 protected:
  Style style() const override { return {false, Arrow::Never, false}; }
};

// The plain variant, same as DragMixIngredients.
class Drag : public DragItem<Drag> {
 public:
  static constexpr std::string_view kType = "Drag";

 protected:
  Style style() const override { return {false, Arrow::Never, false}; }
};

}  // namespace gloop
