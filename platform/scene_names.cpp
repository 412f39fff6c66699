#include "platform/scene_names.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/scene_builder.h"
#include "platform/script.h"

namespace gloop {

namespace {

std::string pathOf(const GameObject& o) {
  return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

class Names {
 public:
  Names(const Engine& e, const BuiltScene& s) : engine_(e), scene_(s) {}

  // As Engine::find will find it once the scene is in: the scene's first (but
  // not a second copy of a kept object, which removes itself), then the kept ones.
  GameObject* object(const std::string& name) const {
    for (const auto& o : scene_.objects)
      if (o->name() == name && !duplicate(*o)) return o.get();
    return engine_.findQuietly(name);
  }
  bool tag(const std::string& tag) const {
    return std::any_of(scene_.objects.begin(), scene_.objects.end(),
                       [&](const auto& o) { return o->tag() == tag; }) ||
           engine_.findWithTag(tag) != nullptr;
  }

 private:
  bool duplicate(const GameObject& o) const {
    for (const GameObject* p = &o; p; p = p->parent())
      for (const auto& [keeper, kind] : scene_.keepers)
        if (keeper == p && engine_.keeper(kind)) return true;
    return false;
  }
  const Engine& engine_;
  const BuiltScene& scene_;
};

bool hasMethod(const GameObject& o, const std::string& method) {
  for (Script* s : o.getAll<Script>())
    if (s->hasMethod(method)) return true;
  return false;
}

}  // namespace

void checkNames(const Engine& engine, const BuiltScene& scene, std::string_view source) {
  Names names(engine, scene);
  for (const auto& o : scene.objects) {
    for (Script* s : o->getAll<Script>()) {
      const ClassInfo& ci = s->classInfo();
      const Reaches& r = ci.reaches;
      auto fail = [&](const std::string& what) {
        throw SceneError(std::string(source) + ": object \"" + pathOf(*o) + "\": " + ci.name + " " + what);
      };
      for (const auto& name : r.objects)
        if (!names.object(name)) fail("reaches an object \"" + name + "\" that the scene does not have");
      for (const auto& tag : r.tags)
        if (!names.tag(tag)) fail("reaches the tag \"" + tag + "\" that no object of the scene has");
      for (RefBase* ref : s->refs()) {
        GameObject* target = ref->withinOwn() ? childNamed(*o, ref->name()) : names.object(ref->name());
        if (!target && !ref->optional())
          fail(ref->withinOwn() ? "needs a child \"" + ref->name() + "\", which it does not have"
                                : "reaches an object \"" + ref->name() + "\" that the scene does not have");
        if (target) {
          std::string lacking = ref->lacking(*target);
          if (!lacking.empty()) fail("needs \"" + ref->name() + "\" to have a " + lacking);
        }
        ref->resolve(target);
      }
      for (const auto& w : r.with) {
        auto key = std::find_if(w.keys.begin(), w.keys.end(), [&](const auto& k) { return names.object(k); });
        if (key == w.keys.end()) continue;
        for (const auto* list : {&w.keys, &w.objects})
          for (const auto& name : *list)
            if (!names.object(name))
              fail("reaches an object \"" + name + "\" that the scene does not have (it goes with \"" + *key +
                   "\")");
      }
      for (const auto& w : r.on)
        if (o->name() == w.keys.front())
          for (const auto& name : w.objects)
            if (!names.object(name))
              fail("reaches an object \"" + name + "\" that the scene does not have (it sits on \"" +
                   o->name() + "\")");
      for (const auto& c : r.calls) {
        const GameObject* target = names.object(c.object);
        if (!target)
          fail("calls \"" + c.method + "\" on an object \"" + c.object + "\" that the scene does not have");
        if (!hasMethod(*target, c.method))
          fail("calls \"" + c.method + "\" on \"" + c.object + "\", which no script there has");
      }
    }
  }
}

}  // namespace gloop
