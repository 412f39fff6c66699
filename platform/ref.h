#pragma once
// An object a script reaches by name, held as a member so that the name that
// is checked is the name that is used:
//
//   Ref<Sprite, Animator> glueAni{"GlueAni"};  // d.ref(&T::glueAni) in describe
//   glueAni->show();  glueAni.get<Animator>().play();  tween::MoveTo(glueAni.object(), ...);
//
// When the scene loads, every ref of every script is resolved against the whole
// scene and the kept objects, and each part it names is checked: a name the
// scene lacks fails the load naming the file, the object and the name. A script
// added at run time (a drag) has its refs resolved as it is added; the class that
// adds it declares them (Describe::adds), so its scene is checked at load too.
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/object.h"

namespace gloop {

class MissingPart;

// What every ref shares, whatever parts it names.
class RefBase {
 public:
  explicit RefBase(std::string_view name, bool optional = false, bool own = false)
      : name_(name), optional_(optional), own_(own) {}
  virtual ~RefBase() = default;
  RefBase(const RefBase&) = default;
  RefBase& operator=(const RefBase&) = default;

  const std::string& name() const { return name_; }
  // An optional ref may find nothing: it is then null, and the load goes on.
  bool optional() const { return optional_; }
  // Found among the script's own object's children (and theirs), not the scene's.
  bool withinOwn() const { return own_; }
  bool resolved() const { return object_ != nullptr; }
  // The type of the first part `o` lacks of those this ref names, or "".
  virtual std::string lacking(const GameObject& o) const = 0;
  // Points the ref at `o` (null for an optional ref that found nothing).
  void resolve(GameObject* o) { object_ = o; }

 protected:
  GameObject& target() const;  // throws MissingPart while unresolved
  [[noreturn]] void lacks(std::string_view part) const;

 private:
  std::string name_;
  bool optional_, own_;
  GameObject* object_ = nullptr;
};

// A ref to an object with parts `Parts` (none: the object alone). `*` and `->`
// give the first part, or the object when none is named.
template <class... Parts>
class Ref : public RefBase {
  using First = std::tuple_element_t<0, std::tuple<Parts..., GameObject>>;

 public:
  explicit Ref(std::string_view name) : RefBase(name) {}

  GameObject& object() const { return target(); }
  template <class P>
  P& get() const {
    static_assert((std::is_same_v<P, Parts> || ...), "a ref gives only the parts it names");
    P* p = target().template get<P>();
    if (!p) lacks(partName<P>());  // a part removed since the load
    return *p;
  }
  First& operator*() const {
    if constexpr (sizeof...(Parts) == 0)
      return object();
    else
      return get<First>();
  }
  First* operator->() const { return &**this; }

  std::string lacking(const GameObject& o) const override {
    if constexpr (sizeof...(Parts) == 0)
      return {};
    else
      return firstLacking<Parts...>(o);
  }

 protected:
  Ref(std::string_view name, bool optional, bool own) : RefBase(name, optional, own) {}

 private:
  template <class P, class... Rest>
  static std::string firstLacking(const GameObject& o) {
    if (!o.template get<P>()) return partName<P>();
    if constexpr (sizeof...(Rest) == 0)
      return {};
    else
      return firstLacking<Rest...>(o);
  }
  template <class P>
  static std::string partName() {
    if constexpr (requires { P::kType; })
      return std::string(P::kType);  // a script class
    else
      return std::string(P().typeName());
  }
};

// A ref that only some scenes fill: test it before use. Where the object is
// there, its parts are not optional.
template <class... Parts>
class OptionalRef : public Ref<Parts...> {
 public:
  explicit OptionalRef(std::string_view name) : Ref<Parts...>(name, true, false) {}
  explicit operator bool() const { return this->resolved(); }
};

// A ref to a child of the script's own object (its first by that name, direct
// children first), for a script that sits on many objects alike.
template <class... Parts>
class ChildRef : public Ref<Parts...> {
 public:
  explicit ChildRef(std::string_view name) : Ref<Parts...>(name, false, true) {}
};

// The first of `o`'s children (direct ones first, then theirs) named `name`, or null.
GameObject* childNamed(const GameObject& o, std::string_view name);

// Refs counted from a list of names (the mixing bowls "Bowl1" to "Bowl4"), by index.
template <class... Parts>
class RefList {
 public:
  RefList(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) refs_.emplace_back(n);
  }
  template <class Names>
  explicit RefList(const Names& names) {
    for (const auto& n : names) refs_.emplace_back(n);
  }
  const Ref<Parts...>& operator[](std::size_t i) const { return refs_.at(i); }
  std::size_t size() const { return refs_.size(); }
  auto begin() const { return refs_.begin(); }
  auto end() const { return refs_.end(); }
  std::vector<Ref<Parts...>>& all() { return refs_; }

 private:
  std::vector<Ref<Parts...>> refs_;
};

}  // namespace gloop
