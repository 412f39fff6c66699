#pragma once
// Game scripts: components whose methods buttons, tween callbacks and delayed
// calls reach by name, and whose fields scene files set. Each script class
// describes itself once (methods and fields), so a scene can be checked
// against it when it loads, before any child taps anything.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace gloop {

class Script;

using FieldValue = std::variant<bool, int, double, std::string, Vec2, Vec3, GameObject*>;
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Object };

struct FieldInfo {
  FieldKind kind;
  std::function<void(Script&, const FieldValue&)> set;
  bool required = false;  // a scene that attaches the script must set it
};

// Marks a field every scene must set (Describe::field).
enum class Needed { No, Yes };

using Method = std::function<void(Script&, std::optional<int>)>;

struct MethodInfo {
  Method call;
  bool takesInt = false;
};

// A method called by name on the scripts of an object found by name.
struct NamedCall {
  std::string object;
  std::string method;
};

// Names that come with a part of a scene: a scene with any of `keys` has all of
// them and all of `objects`; a scene with none of them does not play that part.
struct NamesWith {
  std::vector<std::string> keys;
  std::vector<std::string> objects;
};

// What a class reaches by name at run time, declared so that a scene using it is
// checked when it loads (a name the scene lacks fails the load, not a later tap).
struct Reaches {
  std::vector<std::string> objects;
  std::vector<std::string> tags;
  std::vector<NamedCall> calls;  // methods of other objects' scripts
  std::vector<NamesWith> with;
  std::vector<NamesWith> on;  // keys: the one object name the script sits on
};

// Adds the refs (ref.h) one member of a script holds to the list.
using RefMember = std::function<void(Script&, std::vector<RefBase*>&)>;

struct ClassInfo {
  std::string name;
  std::map<std::string, MethodInfo, std::less<>> methods;
  std::map<std::string, FieldInfo, std::less<>> fields;
  std::vector<RefMember> refs;
  Reaches reaches;
  bool takesPress = false;
  std::function<std::unique_ptr<Script>()> make;
};

class Script : public Component {
 public:
  virtual const ClassInfo& classInfo() const = 0;
  std::string_view typeName() const override { return classInfo().name; }
  bool takesPress() const override { return classInfo().takesPress; }

  bool hasMethod(std::string_view name) const { return classInfo().methods.count(name) != 0; }
  // Calls a method by name; false when the class has none of that name.
  bool call(std::string_view name, std::optional<int> arg = std::nullopt);
  // The refs its class registers, in the order they were described.
  std::vector<RefBase*> refs();

 protected:
  // Helpers the scripts use all the time.
  GameObject* find(std::string_view name) const;
  // Runs `fn` after `seconds` (what ScriptOf::invoke schedules).
  void delayed(double seconds, std::function<void()> fn);
  // A step of a timed routine: runs `fn` after `seconds`, unless this script is
  // removed or its object deactivated first.
  void after(double seconds, std::function<void()> fn);
  void log(std::string_view line) const;
};

template <class T>
class Describe {
 public:
  explicit Describe(ClassInfo& ci) : ci_(ci) {}
  Describe& method(const std::string& name, void (T::*m)()) {
    ci_.methods[name] = {[m](Script& s, std::optional<int>) { (static_cast<T&>(s).*m)(); }, false};
    return *this;
  }
  Describe& method(const std::string& name, void (T::*m)(int)) {
    ci_.methods[name] = {[m](Script& s, std::optional<int> a) { (static_cast<T&>(s).*m)(a.value_or(0)); },
                         true};
    return *this;
  }
  // Objects found by exact name (find, lookups), from the scene or kept ones.
  Describe& reaches(std::initializer_list<std::string_view> objects) {
    for (auto o : objects) ci_.reaches.objects.emplace_back(o);
    return *this;
  }
  Describe& reachesTag(std::string_view tag) {
    ci_.reaches.tags.emplace_back(tag);
    return *this;
  }
  // A ref member (ref.h), resolved and checked when the scene loads.
  template <class R, class C>
  requires std::is_base_of_v<RefBase, R> && std::is_base_of_v<C, T> Describe& ref(R C::*member) {
    ci_.refs.push_back(
        [member](Script& s, std::vector<RefBase*>& out) { out.push_back(&(static_cast<T&>(s).*member)); });
    return *this;
  }
  template <class... P, class C>
  requires std::is_base_of_v<C, T> Describe& ref(RefList<P...> C::*member) {
    ci_.refs.push_back([member](Script& s, std::vector<RefBase*>& out) {
      for (auto& r : (static_cast<T&>(s).*member).all()) out.push_back(&r);
    });
    return *this;
  }
  // A method called by name on an object's scripts (a tween completion on another object).
  Describe& calls(std::string_view object, std::string_view method) {
    ci_.reaches.calls.push_back({std::string(object), std::string(method)});
    return *this;
  }
  // Objects needed only where the scene has one of `keys` (see NamesWith): a
  // trigger case needs its names where the thing that sets it off is in the scene.
  Describe& reachesWith(std::initializer_list<std::string_view> keys,
                        std::initializer_list<std::string_view> objects = {}) {
    return reachesWith(std::vector<std::string_view>(keys), std::vector<std::string_view>(objects));
  }
  Describe& reachesWith(const std::vector<std::string_view>& keys,
                        const std::vector<std::string_view>& objects) {
    NamesWith w;
    for (auto k : keys) w.keys.emplace_back(k);
    for (auto o : objects) w.objects.emplace_back(o);
    ci_.reaches.with.push_back(std::move(w));
    return *this;
  }
  // Objects needed only where the script sits on the object `object` (a
  // decoration's drag on "item3" shows "3").
  Describe& reachesOn(std::string_view object, std::initializer_list<std::string_view> objects) {
    NamesWith w;
    w.keys.emplace_back(object);
    for (auto o : objects) w.objects.emplace_back(o);
    ci_.reaches.on.push_back(std::move(w));
    return *this;
  }
  // What a component this class adds at run time reaches (a drag put on an
  // ingredient), checked with this class's own names; what the component needs
  // only on some objects is left to the run, as the object is not known here.
  template <class C>
  Describe& adds() {
    const Reaches& r = C::info().reaches;
    auto& mine = ci_.reaches;
    // Its refs, read from one made for the purpose: the names are its members'.
    std::unique_ptr<Script> sample = C::info().make();
    for (RefBase* ref : sample->refs())
      if (!ref->optional() && !ref->withinOwn()) mine.objects.push_back(ref->name());
    mine.objects.insert(mine.objects.end(), r.objects.begin(), r.objects.end());
    mine.tags.insert(mine.tags.end(), r.tags.begin(), r.tags.end());
    mine.calls.insert(mine.calls.end(), r.calls.begin(), r.calls.end());
    mine.with.insert(mine.with.end(), r.with.begin(), r.with.end());
    return *this;
  }
  template <class F, class C>
  requires std::is_base_of_v<C, T> Describe& field(const std::string& name, F C::*member,
                                                   Needed needed = Needed::No) {
    ci_.fields[name] = {kindOf<F>(),
                        [member](Script& s, const FieldValue& v) {
                          static_cast<T&>(s).*member = static_cast<F>(std::get<Stored<F>>(v));
                        },
                        needed == Needed::Yes};
    return *this;
  }

 private:
  template <class F>
  using Stored = std::conditional_t<std::is_same_v<F, float>, double, F>;
  template <class F>
  static FieldKind kindOf() {
    if constexpr (std::is_same_v<F, bool>)
      return FieldKind::Bool;
    else if constexpr (std::is_same_v<F, int>)
      return FieldKind::Int;
    else if constexpr (std::is_same_v<F, double> || std::is_same_v<F, float>)
      return FieldKind::Float;
    else if constexpr (std::is_same_v<F, std::string>)
      return FieldKind::String;
    else if constexpr (std::is_same_v<F, Vec2>)
      return FieldKind::Vec2;
    else if constexpr (std::is_same_v<F, Vec3>)
      return FieldKind::Vec3;
    else {
      static_assert(std::is_same_v<F, GameObject*>, "unsupported field type");
      return FieldKind::Object;
    }
  }
  ClassInfo& ci_;
};

// Base of every script class T. T declares `static constexpr std::string_view kType`
// and, when it has methods or fields, `static void describe(Describe<T>&)`; a
// template base of T may add `static void describeBase(Describe<T>&)`.
template <class T>
class ScriptOf : public Script {
 public:
  const ClassInfo& classInfo() const override { return info(); }
  // A delayed call of one of this script's methods, after `seconds`.
  void invoke(void (T::*method)(), double seconds) {
    delayed(seconds, [this, method] { (static_cast<T*>(this)->*method)(); });
  }
  static const ClassInfo& info() {
    static const ClassInfo ci = [] {
      ClassInfo c;
      c.name = std::string(T::kType);
      Describe<T> d(c);
      // A base class's share first (a template base describes what every class on it has).
      if constexpr (requires { T::describeBase(d); }) T::describeBase(d);
      if constexpr (requires { T::describe(d); }) T::describe(d);
      c.takesPress = !std::is_same_v<decltype(&T::onPress), void (Component::*)()>;
      c.make = [] { return std::unique_ptr<Script>(new T()); };
      return c;
    }();
    return ci;
  }
};

// The names the refs of class `ci` hold (one is made to read them), in order.
std::vector<std::string> refNames(const ClassInfo& ci);

// Script classes by name, for scene files. A class is described (T::info())
// when a scene first names it: the first scene uses few of them, and describing
// them all held up the start.
class ScriptRegistry {
 public:
  // Throws std::logic_error when the name is taken: a scene could not say which it means.
  template <class T>
  void add() {
    add(T::kType, Entry{nullptr, &T::info});
  }
  void add(const ClassInfo& info);
  const ClassInfo* find(std::string_view name) const;
  // Every class, each described.
  const std::map<std::string, const ClassInfo*, std::less<>>& all() const;

 private:
  using Describer = const ClassInfo& (*)();
  struct Entry {
    const ClassInfo* info = nullptr;
    Describer describe = nullptr;
  };
  void add(std::string_view name, Entry entry);

  mutable std::map<std::string, Entry, std::less<>> classes_;
  mutable std::map<std::string, const ClassInfo*, std::less<>> all_;
};

}  // namespace gloop
