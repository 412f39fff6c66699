#include "platform/script.h"

#include <stdexcept>

#include "platform/engine.h"

namespace gloop {

bool Script::call(std::string_view name, std::optional<int> arg) {
  const auto& methods = classInfo().methods;
  auto it = methods.find(name);
  if (it == methods.end()) return false;
  it->second.call(*this, arg);
  return true;
}

GameObject* Script::find(std::string_view name) const { return engine().find(name); }

void Script::invoke(std::string_view method, double seconds) {
  std::string name(method);
  engine().schedule(
      *this, seconds, [this, name] { call(name); }, false);
}

void Script::after(double seconds, std::function<void()> fn) {
  engine().schedule(*this, seconds, std::move(fn), true);
}

void Script::log(std::string_view line) const { engine().log(line); }

void ScriptRegistry::add(const ClassInfo& info) {
  if (!classes_.emplace(info.name, &info).second)
    throw std::logic_error("the script class \"" + info.name + "\" is registered twice");
}

}  // namespace gloop
