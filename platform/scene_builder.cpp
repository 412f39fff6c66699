#include "platform/scene_builder.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/parts.h"
#include "platform/script.h"

namespace gloop {

namespace {

using nlohmann::json;

// An animator faster than this shows each frame for less than a millisecond.
constexpr double kMaxAnimatorFps = 1000;

class Builder {
 public:
  Builder(Engine& e, const ScriptRegistry& r, const AssetCatalog* a, std::string_view source)
      : engine_(e), scripts_(r), assets_(a), source_(source) {}

  BuiltScene run(std::string_view text) {
    json doc;
    try {
      doc = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {
      throw SceneError(std::string(source_) + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) fail("", "the file must hold an object with \"objects\"");
    for (auto& [k, v] : doc.items())
      if (k != "objects" && k != "background" && k != "name" && k != "comment")
        fail("", "unknown key \"" + k + "\"");
    if (doc.contains("background")) out_.background = color(doc["background"], "", "background");
    if (!doc.contains("objects") || !doc["objects"].is_array()) fail("", "\"objects\" must be a list");
    for (const auto& o : doc["objects"]) object(o, nullptr, "");
    for (auto& fix : fixups_) fix();
    return std::move(out_);
  }

 private:
  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    std::string where = path.empty() ? "" : " object \"" + path + "\":";
    throw SceneError(std::string(source_) + ":" + where + " " + what);
  }

  double number(const json& v, const std::string& path, const std::string& key) const {
    if (!v.is_number()) fail(path, "\"" + key + "\" must be a number");
    return v.get<double>();
  }
  int integer(const json& v, const std::string& path, const std::string& key) const {
    bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT_MAX
                                       : v.is_number_integer() && v.get<std::int64_t>() >= INT_MIN &&
                                             v.get<std::int64_t>() <= INT_MAX;
    if (!fits)
      fail(path, "\"" + key + "\" must be a whole number from " + std::to_string(INT_MIN) + " to " +
                     std::to_string(INT_MAX));
    return v.get<int>();
  }
  bool boolean(const json& v, const std::string& path, const std::string& key) const {
    if (!v.is_boolean()) fail(path, "\"" + key + "\" must be true or false");
    return v.get<bool>();
  }
  std::string text(const json& v, const std::string& path, const std::string& key) const {
    if (!v.is_string()) fail(path, "\"" + key + "\" must be a text");
    return v.get<std::string>();
  }
  std::vector<double> numbers(const json& v, const std::string& path, const std::string& key, size_t lo,
                              size_t hi) const {
    if (!v.is_array() || v.size() < lo || v.size() > hi)
      fail(path, "\"" + key + "\" must be a list of " + std::to_string(lo) +
                     (lo == hi ? "" : " to " + std::to_string(hi)) + " numbers");
    std::vector<double> out;
    for (const auto& n : v) out.push_back(number(n, path, key));
    return out;
  }
  Vec2 vec2(const json& v, const std::string& path, const std::string& key) const {
    auto n = numbers(v, path, key, 2, 2);
    return {n[0], n[1]};
  }
  Vec3 vec3(const json& v, const std::string& path, const std::string& key) const {
    auto n = numbers(v, path, key, 2, 3);
    return {n[0], n[1], n.size() > 2 ? n[2] : 0};
  }
  Color color(const json& v, const std::string& path, const std::string& key) const {
    auto n = numbers(v, path, key, 3, 4);
    return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1};
  }
  void keys(const json& obj, const std::string& path, const std::string& what,
            std::initializer_list<const char*> allowed) const {
    if (!obj.is_object()) fail(path, "\"" + what + "\" must be an object");
    for (auto& [k, v] : obj.items()) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || k == a;
      if (!ok) fail(path, "unknown key \"" + k + "\" in \"" + what + "\"");
    }
  }

  // An object reference by name, resolved once the whole scene exists.
  void reference(const std::string& path, const std::string& name, std::function<void(GameObject*)> set) {
    fixups_.push_back([this, path, name, set] {
      GameObject* o = byName(name);
      if (!o) fail(path, "refers to an object \"" + name + "\" that the scene does not have");
      set(o);
    });
  }
  GameObject* byName(const std::string& name) const {
    for (auto& o : out_.objects)
      if (o->name() == name) return o.get();
    return nullptr;
  }

  void image(const std::string& path, const std::string& name) const {
    if (assets_ && !assets_->hasImage(name))
      fail(path, "uses art \"" + name + "\" that the assets do not have");
  }

  void object(const json& j, GameObject* parent, const std::string& parentPath) {
    if (!j.is_object()) fail(parentPath, "every object must be a JSON object");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      fail(parentPath, "an object has no \"name\"");
    std::string name = j["name"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    keys(j, path, "object",
         {"name", "tag", "active", "pos", "rot", "scale", "keep", "sprite", "collider", "button", "animator",
          "audio", "particles", "scripts", "children", "comment"});
    auto obj = std::make_unique<GameObject>(engine_, name);
    GameObject& o = *obj;
    out_.objects.push_back(std::move(obj));
    if (parent) o.setParent(parent);
    if (j.contains("tag")) o.setTag(text(j["tag"], path, "tag"));
    if (j.contains("active")) o.setActive(boolean(j["active"], path, "active"));
    if (j.contains("pos")) o.setLocalPosition(vec3(j["pos"], path, "pos"));
    if (j.contains("rot")) o.setLocalEuler({0, 0, number(j["rot"], path, "rot")});
    if (j.contains("scale")) {
      const json& s = j["scale"];
      if (s.is_number())
        o.setLocalScale({s.get<double>(), s.get<double>(), 1});
      else {
        auto n = numbers(s, path, "scale", 2, 3);
        o.setLocalScale({n[0], n[1], n.size() > 2 ? n[2] : 1});
      }
    }
    if (j.contains("keep")) {
      if (parent) fail(path, "only a top-level object can be kept across scenes");
      out_.keepers.emplace_back(&o, text(j["keep"], path, "keep"));
    }
    if (j.contains("sprite")) sprite(o, j["sprite"], path);
    if (j.contains("animator")) animator(o, j["animator"], path);
    if (j.contains("collider")) collider(o, j["collider"], path);
    if (j.contains("audio")) audio(o, j["audio"], path);
    if (j.contains("particles")) particles(o, j["particles"], path);
    if (j.contains("scripts")) {
      if (!j["scripts"].is_array()) fail(path, "\"scripts\" must be a list");
      for (const auto& s : j["scripts"]) script(o, s, path);
    }
    if (j.contains("button")) button(o, j["button"], path);
    if (j.contains("children")) {
      if (!j["children"].is_array()) fail(path, "\"children\" must be a list");
      for (const auto& c : j["children"]) object(c, &o, path);
    }
  }

  void sprite(GameObject& o, const json& j, const std::string& path) {
    keys(j, path, "sprite",
         {"image", "frames", "color", "order", "size", "clip", "offset", "enabled", "withParent"});
    auto* s = o.add<Sprite>();
    if (j.contains("frames")) {
      if (!j["frames"].is_object()) fail(path, "\"frames\" must map frame names to art");
      for (auto& [k, v] : j["frames"].items()) {
        s->frames[k] = text(v, path, "frames");
        image(path, s->frames[k]);
      }
    }
    if (j.contains("image")) {
      s->setFrame(text(j["image"], path, "image"));
      image(path, s->image);
    }
    if (assets_) {
      if (auto size = assets_->imageSize(s->image)) s->size = *size;
    }
    if (j.contains("size")) s->size = vec2(j["size"], path, "size");
    if (j.contains("color")) s->color = color(j["color"], path, "color");
    if (j.contains("order")) s->order = integer(j["order"], path, "order");
    if (j.contains("clip")) {
      auto n = numbers(j["clip"], path, "clip", 4, 4);
      s->clip = Rect{n[0], n[1], n[2], n[3]};
    }
    if (j.contains("offset")) s->textureOffset = vec2(j["offset"], path, "offset");
    if (j.contains("enabled")) s->setEnabled(boolean(j["enabled"], path, "enabled"));
    if (j.contains("withParent")) withParent(o, *s, j["withParent"], path);
  }

  void withParent(GameObject& o, Sprite& s, const json& j, const std::string& path) {
    const Sprite* ps = o.parent() ? o.parent()->get<Sprite>() : nullptr;
    if (!ps) fail(path, "\"withParent\" needs a parent with a sprite");
    if (!j.is_array()) fail(path, "\"withParent\" must be a list of the parent's frame names");
    s.withParent.emplace();
    for (const auto& f : j) {
      std::string frame = text(f, path, "withParent");
      if (!ps->frames.count(frame) && frame != ps->frame)
        fail(path, "\"withParent\": the parent's sprite has no frame \"" + frame + "\"");
      s.withParent->push_back(frame);
    }
  }

  void animator(GameObject& o, const json& j, const std::string& path) {
    keys(j, path, "animator", {"clip", "fps", "loop", "enabled", "playing"});
    if (!o.get<Sprite>()) fail(path, "an animator needs a sprite on the same object");
    auto* a = o.add<Animator>();
    if (j.contains("clip")) {
      if (!j["clip"].is_array() || j["clip"].empty()) fail(path, "\"clip\" must be a list of frame names");
      for (const auto& f : j["clip"]) {
        std::string frame = text(f, path, "clip");
        auto* s = o.get<Sprite>();
        image(path, s->frames.count(frame) ? s->frames[frame] : frame);
        a->clip.push_back(frame);
      }
    }
    if (j.contains("fps")) {
      a->fps = number(j["fps"], path, "fps");
      if (!(a->fps >= 0 && a->fps <= kMaxAnimatorFps))
        fail(path, "\"fps\" must be from 0 to " + std::to_string(static_cast<int>(kMaxAnimatorFps)));
    }
    if (j.contains("loop")) a->loop = boolean(j["loop"], path, "loop");
    if (j.contains("enabled")) a->setEnabled(boolean(j["enabled"], path, "enabled"));
    if (j.contains("playing") && boolean(j["playing"], path, "playing")) a->play();
  }

  void collider(GameObject& o, const json& j, const std::string& path) {
    keys(j, path, "collider", {"size", "offset", "trigger", "enabled"});
    auto* c = o.add<BoxCollider>();
    if (j.contains("size")) c->size = vec2(j["size"], path, "size");
    if (j.contains("offset")) c->offset = vec2(j["offset"], path, "offset");
    if (j.contains("trigger")) c->trigger = boolean(j["trigger"], path, "trigger");
    if (j.contains("enabled")) c->setEnabled(boolean(j["enabled"], path, "enabled"));
  }

  void audio(GameObject& o, const json& j, const std::string& path) {
    keys(j, path, "audio", {"clip", "loop", "playOnStart", "volume"});
    auto* a = o.add<AudioSource>();
    if (!j.contains("clip")) fail(path, "an audio source needs a \"clip\"");
    a->clip = text(j["clip"], path, "clip");
    if (assets_ && !assets_->hasSound(a->clip))
      fail(path, "plays sound \"" + a->clip + "\" that the assets do not have");
    if (j.contains("loop")) a->loop = boolean(j["loop"], path, "loop");
    if (j.contains("playOnStart")) a->playOnStart = boolean(j["playOnStart"], path, "playOnStart");
    if (j.contains("volume")) a->volume = number(j["volume"], path, "volume");
  }

  void particles(GameObject& o, const json& j, const std::string& path) {
    keys(j, path, "particles", {"preset", "order", "playOnStart"});
    auto* p = o.add<ParticleSystem>();
    if (j.contains("preset")) p->preset = text(j["preset"], path, "preset");
    if (j.contains("order")) p->order = integer(j["order"], path, "order");
    if (j.contains("playOnStart")) p->playOnStart = boolean(j["playOnStart"], path, "playOnStart");
  }

  void button(GameObject& o, const json& j, const std::string& path) {
    keys(j, path, "button", {"handler", "target", "arg", "enabled", "size"});
    auto* b = o.add<TapButton>();
    if (!j.contains("handler")) fail(path, "a button needs a \"handler\"");
    b->handler = text(j["handler"], path, "handler");
    if (j.contains("arg")) b->arg = integer(j["arg"], path, "arg");
    if (j.contains("size")) b->size = vec2(j["size"], path, "size");
    if (j.contains("enabled")) b->setEnabled(boolean(j["enabled"], path, "enabled"));
    if (!b->size && !o.get<BoxCollider>())
      fail(path, "a button needs a \"size\" or a collider to be tapped on");
    auto check = [this, path, b](GameObject* target) {
      GameObject& t = target ? *target : b->gameObject();
      b->target = target;
      for (Script* s : t.getAll<Script>())
        if (s->hasMethod(b->handler)) return;
      fail(path,
           "button handler \"" + b->handler + "\" is not a method of any script on \"" + t.name() + "\"");
    };
    if (j.contains("target")) {
      reference(path, text(j["target"], path, "target"), check);
    } else {
      fixups_.push_back([check] { check(nullptr); });
    }
  }

  void script(GameObject& o, const json& j, const std::string& path) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      fail(path, "every script needs a \"type\"");
    std::string type = j["type"].get<std::string>();
    const ClassInfo* ci = scripts_.find(type);
    if (!ci) fail(path, "unknown script type \"" + type + "\"");
    std::unique_ptr<Script> s = ci->make();
    Script& ref = *s;
    o.attach(std::move(s));
    for (auto& [k, v] : j.items()) {
      if (k == "type" || k == "comment") continue;
      if (k == "enabled") {
        ref.setEnabled(boolean(v, path, "enabled"));
        continue;
      }
      auto f = ci->fields.find(k);
      if (f == ci->fields.end()) fail(path, "script \"" + type + "\" has no field \"" + k + "\"");
      field(ref, f->second, v, path, type + "." + k);
    }
  }

  void field(Script& s, const FieldInfo& f, const json& v, const std::string& path, const std::string& key) {
    switch (f.kind) {
      case FieldKind::Bool:
        f.set(s, boolean(v, path, key));
        break;
      case FieldKind::Int:
        f.set(s, integer(v, path, key));
        break;
      case FieldKind::Float:
        f.set(s, number(v, path, key));
        break;
      case FieldKind::String:
        f.set(s, text(v, path, key));
        break;
      case FieldKind::Vec2:
        f.set(s, vec2(v, path, key));
        break;
      case FieldKind::Vec3:
        f.set(s, vec3(v, path, key));
        break;
      case FieldKind::Object: {
        auto setter = f.set;
        Script* sp = &s;
        reference(path, text(v, path, key), [setter, sp](GameObject* o) { setter(*sp, o); });
        break;
      }
    }
  }

  Engine& engine_;
  const ScriptRegistry& scripts_;
  const AssetCatalog* assets_;
  std::string_view source_;
  BuiltScene out_;
  std::vector<std::function<void()>> fixups_;
};

}  // namespace

BuiltScene buildScene(Engine& engine, const ScriptRegistry& scripts, const AssetCatalog* assets,
                      std::string_view source, std::string_view text) {
  try {
    return Builder(engine, scripts, assets, source).run(text);
  } catch (const nlohmann::json::exception& e) {
    // Every value is checked before it is read; this is the net under that.
    throw SceneError(std::string(source) + ": a value of the wrong kind: " + e.what());
  }
}

}  // namespace gloop
