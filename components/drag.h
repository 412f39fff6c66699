#pragma once
// Draggable items: a scene script adds one of these to an object when it is
// ready to be used, a trigger script removes it when the object has arrived.
// All six share one set of mechanics (DragMechanics); they differ only in
// their sounds, the hint arrow and the names they react to.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/math.h"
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

 protected:
  enum class Arrow {
    Never,        // never touches `Arrow`
    AroundCases,  // shown after the press cases, hidden after the release cases
    AfterSound,   // shown right after the press sound, hidden right after the release sound
    OnlyOnBowl,   // as AroundCases, but only for an item named "Bowl"
  };
  struct Style {
    bool sounds = true;  // `touch` at press, `click` at release
    Arrow arrow = Arrow::AroundCases;
    bool goesHome = true;  // release puts the item back at `Pos`
  };

  virtual Style style() const = 0;
  // The variant's name cases.
  virtual void pressCases(GameObject& /*item*/) {}
  virtual void releaseCases(GameObject& /*item*/) {}
  // After the item has moved in a drag step, before ActionMoveEvent.
  virtual void moved(GameObject& /*item*/) {}

  // What a variant with sounds and the hint arrow reaches, for its describe.
  template <class T>
  static void describeSoundsAndArrow(Describe<T>& d) {
    d.reaches({"touch", "click", "Arrow"});
  }

  void dragStart(GameObject& item);
  void dragPress(GameObject& item);
  void dragMove(GameObject& item);
  void dragRelease(GameObject& item);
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

// Clear glue and detergent scenes. Reacts to "Colorpicker".
class clear_drag : public DragItem<clear_drag> {
 public:
  static constexpr std::string_view kType = "clear_drag";
  static void describe(Describe<clear_drag>& d);

 protected:
  Style style() const override { return {}; }
  void pressCases(GameObject& item) override;
  void releaseCases(GameObject& item) override;
};

// Floor slime, coconut and freezer scenes. Reacts to "Colorpicker", then "Bowl".
class floor_drag : public DragItem<floor_drag> {
 public:
  static constexpr std::string_view kType = "floor_drag";
  static void describe(Describe<floor_drag>& d);

 protected:
  Style style() const override { return {}; }
  void pressCases(GameObject& item) override;
  void releaseCases(GameObject& item) override;
};

// Mixing bowls and the final scene's decorations "item1" to "item5".
class final_drag : public DragItem<final_drag> {
 public:
  static constexpr std::string_view kType = "final_drag";
  static void describe(Describe<final_drag>& d);

 protected:
  Style style() const override { return {true, Arrow::AfterSound, true}; }
  void pressCases(GameObject& item) override;
  void releaseCases(GameObject& item) override;
};

// The moulding scene's bowl and shaping tool. Rubbing "Scaler" over the mould
// grows the shaped slime of the mould in play; at full size the manager on
// `Moulding` is told by name ("sendingaway").
class moulding_drag : public DragItem<moulding_drag> {
 public:
  static constexpr std::string_view kType = "moulding_drag";
  static void describe(Describe<moulding_drag>& d);

  double alpha = 0;  // shaping progress

 protected:
  Style style() const override { return {true, Arrow::OnlyOnBowl, true}; }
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
