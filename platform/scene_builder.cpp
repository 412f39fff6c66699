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

// The name a value is checked under ("pos", or "Type.field" for a script's field),
// joined only when a message names it.
class Key {
 public:
  Key(const char* key) : head_(key) {}  // implicit: the checks are called with a literal
  Key(std::string_view type, std::string_view field) : head_(type), field_(field), joined_(true) {}
  std::string str() const {
    std::string out(head_);
    if (joined_) out.append(".").append(field_);
    return out;
  }

 private:
  std::string_view head_, field_;
  bool joined_ = false;
};

// Up to kMax numbers of a list, without the heap.
struct Numbers {
  static constexpr std::size_t kMax = 4;
  double v[kMax] = {};
  std::size_t n = 0;
  double operator[](std::size_t i) const { return v[i]; }
  std::size_t size() const { return n; }
};

// `j`'s value under `key`, or nullptr: one lookup where contains() and [] take two.
const json* at(const json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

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
    if (const json* v = at(doc, "background")) out_.background = color(*v, "", "background");
    const json* objects = at(doc, "objects");
    if (!objects || !objects->is_array()) fail("", "\"objects\" must be a list");
    const std::string top;
    for (const auto& o : *objects) object(o, nullptr, top);
    for (auto& fix : fixups_) fix();
    return std::move(out_);
  }

 private:
  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    std::string where = path.empty() ? "" : " object \"" + path + "\":";
    throw SceneError(std::string(source_) + ":" + where + " " + what);
  }

  double number(const json& v, const std::string& path, Key key) const {
    if (!v.is_number()) fail(path, "\"" + key.str() + "\" must be a number");
    return v.get<double>();
  }
  int integer(const json& v, const std::string& path, Key key) const {
    bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT_MAX
                                       : v.is_number_integer() && v.get<std::int64_t>() >= INT_MIN &&
                                             v.get<std::int64_t>() <= INT_MAX;
    if (!fits)
      fail(path, "\"" + key.str() + "\" must be a whole number from " + std::to_string(INT_MIN) + " to " +
                     std::to_string(INT_MAX));
    return v.get<int>();
  }
  bool boolean(const json& v, const std::string& path, Key key) const {
    if (!v.is_boolean()) fail(path, "\"" + key.str() + "\" must be true or false");
    return v.get<bool>();
  }
  const std::string& text(const json& v, const std::string& path, Key key) const {
    if (!v.is_string()) fail(path, "\"" + key.str() + "\" must be a text");
    return v.get_ref<const std::string&>();
  }
  // `hi` is at most Numbers::kMax: every caller asks for a literal count.
  Numbers numbers(const json& v, const std::string& path, Key key, size_t lo, size_t hi) const {
    if (!v.is_array() || v.size() < lo || v.size() > hi)
      fail(path, "\"" + key.str() + "\" must be a list of " + std::to_string(lo) +
                     (lo == hi ? "" : " to " + std::to_string(hi)) + " numbers");
    Numbers out;
    for (const auto& n : v) out.v[out.n++] = number(n, path, key);
    return out;
  }
  Vec2 vec2(const json& v, const std::string& path, Key key) const {
    auto n = numbers(v, path, key, 2, 2);
    return {n[0], n[1]};
  }
  Vec3 vec3(const json& v, const std::string& path, Key key) const {
    auto n = numbers(v, path, key, 2, 3);
    return {n[0], n[1], n.size() > 2 ? n[2] : 0};
  }
  Color color(const json& v, const std::string& path, Key key) const {
    auto n = numbers(v, path, key, 3, 4);
    return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1};
  }
  void keys(const json& obj, const std::string& path, const char* what,
            std::initializer_list<const char*> allowed) const {
    if (!obj.is_object()) fail(path, std::string("\"") + what + "\" must be an object");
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
    const json* nameValue = at(j, "name");
    if (!nameValue || !nameValue->is_string() || nameValue->get_ref<const std::string&>().empty())
      fail(parentPath, "an object has no \"name\"");
    const std::string& name = nameValue->get_ref<const std::string&>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    keys(j, path, "object",
         {"name", "tag", "active", "pos", "rot", "scale", "keep", "sprite", "collider", "button", "animator",
          "audio", "particles", "scripts", "children", "comment"});
    auto obj = std::make_unique<GameObject>(engine_, name);
    GameObject& o = *obj;
    out_.objects.push_back(std::move(obj));
    if (parent) o.setParent(parent);
    if (const json* v = at(j, "tag")) o.setTag(text(*v, path, "tag"));
    if (const json* v = at(j, "active")) o.setActive(boolean(*v, path, "active"));
    if (const json* v = at(j, "pos")) o.setLocalPosition(vec3(*v, path, "pos"));
    if (const json* v = at(j, "rot")) o.setLocalEuler({0, 0, number(*v, path, "rot")});
    if (const json* v = at(j, "scale")) {
      const json& s = *v;
      if (s.is_number())
        o.setLocalScale({s.get<double>(), s.get<double>(), 1});
      else {
        auto n = numbers(s, path, "scale", 2, 3);
        o.setLocalScale({n[0], n[1], n.size() > 2 ? n[2] : 1});
      }
    }
    if (const json* v = at(j, "keep")) {
      if (parent) fail(path, "only a top-level object can be kept across scenes");
      out_.keepers.emplace_back(&o, text(*v, path, "keep"));
    }
    if (const json* v = at(j, "sprite")) sprite(o, *v, path);
    if (const json* v = at(j, "animator")) animator(o, *v, path);
    if (const json* v = at(j, "collider")) collider(o, *v, path);
    if (const json* v = at(j, "audio")) audio(o, *v, path);
    if (const json* v = at(j, "particles")) particles(o, *v, path);
    if (const json* v = at(j, "scripts")) {
      if (!v->is_array()) fail(path, "\"scripts\" must be a list");
      for (const auto& s : *v) script(o, s, path);
    }
    if (const json* v = at(j, "button")) button(o, *v, path);
    if (const json* v = at(j, "children")) {
      if (!v->is_array()) fail(path, "\"children\" must be a list");
      for (const auto& c : *v) object(c, &o, path);
    }
  }

  void sprite(GameObject& o, const json& j, const std::string& path) {
    keys(j, path, "sprite",
         {"image", "frames", "color", "order", "size", "clip", "offset", "enabled", "withParent", "bleed"});
    auto* s = o.add<Sprite>();
    if (const json* frames = at(j, "frames")) {
      if (!frames->is_object()) fail(path, "\"frames\" must map frame names to art");
      for (auto& [k, v] : frames->items()) {
        const std::string& art = s->frames[k] = text(v, path, "frames");
        image(path, art);
      }
    }
    if (const json* v = at(j, "image")) {
      s->setFrame(text(*v, path, "image"));
      image(path, s->image);
    }
    if (assets_) {
      if (auto size = assets_->imageSize(s->image)) s->size = *size;
    }
    if (const json* v = at(j, "size")) s->size = vec2(*v, path, "size");
    if (const json* v = at(j, "color")) s->color = color(*v, path, "color");
    if (const json* v = at(j, "order")) s->order = integer(*v, path, "order");
    if (const json* v = at(j, "clip")) {
      auto n = numbers(*v, path, "clip", 4, 4);
      s->clip = Rect{n[0], n[1], n[2], n[3]};
    }
    if (const json* v = at(j, "offset")) s->textureOffset = vec2(*v, path, "offset");
    if (const json* v = at(j, "enabled")) s->setEnabled(boolean(*v, path, "enabled"));
    if (const json* v = at(j, "withParent")) withParent(o, *s, *v, path);
    if (const json* v = at(j, "bleed")) s->bleed = boolean(*v, path, "bleed");
  }

  void withParent(GameObject& o, Sprite& s, const json& j, const std::string& path) {
    const Sprite* ps = o.parent() ? o.parent()->get<Sprite>() : nullptr;
    if (!ps) fail(path, "\"withParent\" needs a parent with a sprite");
    if (!j.is_array()) fail(path, "\"withParent\" must be a list of the parent's frame names");
    s.withParent.emplace();
    for (const auto& f : j) {
      const std::string& frame = text(f, path, "withParent");
      if (!ps->frames.count(frame) && frame != ps->frame)
        fail(path, "\"withParent\": the parent's sprite has no frame \"" + frame + "\"");
      s.withParent->push_back(frame);
    }
  }

  void animator(GameObject& o, const json& j, const std::string& path) {
    keys(j, path, "animator", {"clip", "fps", "loop", "enabled", "playing"});
    if (!o.get<Sprite>()) fail(path, "an animator needs a sprite on the same object");
    auto* a = o.add<Animator>();
    if (const json* clip = at(j, "clip")) {
      if (!clip->is_array() || clip->empty()) fail(path, "\"clip\" must be a list of frame names");
      auto* s = o.get<Sprite>();
      for (const auto& f : *clip) {
        const std::string& frame = text(f, path, "clip");
        auto known = s->frames.find(frame);
        image(path, known != s->frames.end() ? known->second : frame);
        a->clip.push_back(frame);
      }
    }
    if (const json* v = at(j, "fps")) {
      a->fps = number(*v, path, "fps");
      if (!(a->fps >= 0 && a->fps <= kMaxAnimatorFps))
        fail(path, "\"fps\" must be from 0 to " + std::to_string(static_cast<int>(kMaxAnimatorFps)));
    }
    if (const json* v = at(j, "loop")) a->loop = boolean(*v, path, "loop");
    if (const json* v = at(j, "enabled")) a->setEnabled(boolean(*v, path, "enabled"));
    if (const json* v = at(j, "playing"); v && boolean(*v, path, "playing")) a->play();
  }

  void collider(GameObject& o, const json& j, const std::string& path) {
    keys(j, path, "collider", {"size", "offset", "trigger", "enabled"});
    auto* c = o.add<BoxCollider>();
    if (const json* v = at(j, "size")) c->size = vec2(*v, path, "size");
    if (const json* v = at(j, "offset")) c->offset = vec2(*v, path, "offset");
    if (const json* v = at(j, "trigger")) c->trigger = boolean(*v, path, "trigger");
    if (const json* v = at(j, "enabled")) c->setEnabled(boolean(*v, path, "enabled"));
  }

  void audio(GameObject& o, const json& j, const std::string& path) {
    keys(j, path, "audio", {"clip", "loop", "playOnStart", "volume"});
    auto* a = o.add<AudioSource>();
    const json* clip = at(j, "clip");
    if (!clip) fail(path, "an audio source needs a \"clip\"");
    a->clip = text(*clip, path, "clip");
    if (assets_ && !assets_->hasSound(a->clip))
      fail(path, "plays sound \"" + a->clip + "\" that the assets do not have");
    if (const json* v = at(j, "loop")) a->loop = boolean(*v, path, "loop");
    if (const json* v = at(j, "playOnStart")) a->playOnStart = boolean(*v, path, "playOnStart");
    if (const json* v = at(j, "volume")) a->volume = number(*v, path, "volume");
  }

  void particles(GameObject& o, const json& j, const std::string& path) {
    keys(j, path, "particles", {"preset", "order", "playOnStart"});
    auto* p = o.add<ParticleSystem>();
    if (const json* v = at(j, "preset")) p->preset = text(*v, path, "preset");
    if (const json* v = at(j, "order")) p->order = integer(*v, path, "order");
    if (const json* v = at(j, "playOnStart")) p->playOnStart = boolean(*v, path, "playOnStart");
  }

  void button(GameObject& o, const json& j, const std::string& path) {
    keys(j, path, "button", {"handler", "target", "arg", "enabled", "size"});
    auto* b = o.add<TapButton>();
    const json* handler = at(j, "handler");
    if (!handler) fail(path, "a button needs a \"handler\"");
    b->handler = text(*handler, path, "handler");
    if (const json* v = at(j, "arg")) b->arg = integer(*v, path, "arg");
    if (const json* v = at(j, "size")) b->size = vec2(*v, path, "size");
    if (const json* v = at(j, "enabled")) b->setEnabled(boolean(*v, path, "enabled"));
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
    if (const json* v = at(j, "target")) {
      reference(path, text(*v, path, "target"), check);
    } else {
      fixups_.push_back([check] { check(nullptr); });
    }
  }

  void script(GameObject& o, const json& j, const std::string& path) {
    const json* typeValue = j.is_object() ? at(j, "type") : nullptr;
    if (!typeValue || !typeValue->is_string()) fail(path, "every script needs a \"type\"");
    const std::string& type = typeValue->get_ref<const std::string&>();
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
      field(ref, f->second, v, path, Key(type, k));
    }
    for (const auto& [name, f] : ci->fields)
      if (f.required && !j.contains(name))
        fail(path, "script \"" + type + "\" needs its field \"" + name + "\"");
  }

  void field(Script& s, const FieldInfo& f, const json& v, const std::string& path, Key key) {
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
