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

std::vector<RefBase*> Script::refs() {
  std::vector<RefBase*> out;
  for (const RefMember& m : classInfo().refs) m(*this, out);
  return out;
}

std::vector<std::string> refNames(const ClassInfo& ci) {
  std::vector<std::string> out;
  if (ci.refs.empty()) return out;
  std::unique_ptr<Script> sample = ci.make();
  for (RefBase* r : sample->refs()) out.push_back(r->name());
  return out;
}

void Script::delayed(double seconds, std::function<void()> fn) {
  engine().schedule(*this, seconds, std::move(fn), false);
}

void Script::after(double seconds, std::function<void()> fn) {
  engine().schedule(*this, seconds, std::move(fn), true);
}

void Script::log(std::string_view line) const { engine().log(line); }

void ScriptRegistry::add(const ClassInfo& info) { add(info.name, Entry{&info, nullptr}); }

void ScriptRegistry::add(std::string_view name, Entry entry) {
  if (!classes_.emplace(std::string(name), entry).second)
    throw std::logic_error("the script class \"" + std::string(name) + "\" is registered twice");
}

const ClassInfo* ScriptRegistry::find(std::string_view name) const {
  auto it = classes_.find(name);
  if (it == classes_.end()) return nullptr;
  Entry& e = it->second;
  if (!e.info) e.info = &e.describe();
  return e.info;
}

const std::map<std::string, const ClassInfo*, std::less<>>& ScriptRegistry::all() const {
  if (all_.size() != classes_.size()) {
    all_.clear();
    for (const auto& [name, e] : classes_) all_.emplace(name, find(name));
  }
  return all_;
}

}  // namespace gloop
