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

namespace gloop {

class Script;

using FieldValue = std::variant<bool, int, double, std::string, Vec2, Vec3, GameObject*>;
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Object };

struct FieldInfo {
  FieldKind kind;
  std::function<void(Script&, const FieldValue&)> set;
};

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

// What a class reaches by name at run time, declared so that a scene using it is
// checked when it loads (a name the scene lacks fails the load, not a later tap).
struct Reaches {
  std::vector<std::string> objects;
  std::vector<std::string> tags;
  std::vector<std::string> ownMethods;  // delayed calls and tween completions of its own methods
  std::vector<NamedCall> calls;         // methods of other objects' scripts
};

struct ClassInfo {
  std::string name;
  std::map<std::string, MethodInfo, std::less<>> methods;
  std::map<std::string, FieldInfo, std::less<>> fields;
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

 protected:
  // Helpers the scripts use all the time.
  GameObject* find(std::string_view name) const;
  // A delayed call of one of this script's methods (by name), after `seconds`.
  void invoke(std::string_view method, double seconds);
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
  // Own methods called by name later: invoke(), tween completions by name.
  Describe& invokes(std::initializer_list<std::string_view> methods) {
    for (auto m : methods) ci_.reaches.ownMethods.emplace_back(m);
    return *this;
  }
  // A method called by name on an object's scripts (a tween completion on another object).
  Describe& calls(std::string_view object, std::string_view method) {
    ci_.reaches.calls.push_back({std::string(object), std::string(method)});
    return *this;
  }
  template <class F>
  Describe& field(const std::string& name, F T::*member) {
    ci_.fields[name] = {kindOf<F>(), [member](Script& s, const FieldValue& v) {
                          static_cast<T&>(s).*member = static_cast<F>(std::get<Stored<F>>(v));
                        }};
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

// Script classes by name, for scene files.
class ScriptRegistry {
 public:
  // Throws std::logic_error when the name is taken: a scene could not say which it means.
  template <class T>
  void add() {
    add(T::info());
  }
  void add(const ClassInfo& info);
  const ClassInfo* find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
  }
  const std::map<std::string, const ClassInfo*, std::less<>>& all() const { return classes_; }

 private:
  std::map<std::string, const ClassInfo*, std::less<>> classes_;
};

}  // namespace gloop
