#include "platform/engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ads/ads_sdk.h"
#include "platform/input.h"
#include "platform/parts.h"
#include "platform/random.h"
#include "platform/scene_builder.h"
#include "platform/scene_library.h"
#include "platform/scene_names.h"
#include "platform/script.h"
#include "platform/store/progress_store.h"
#include "platform/tween/tween.h"
#include "platform/tween_hooks.h"

namespace gloop {

namespace {
constexpr double kTimeEpsilon = 1e-9;  // fixed steps add up with rounding; a due time is never missed by that
}  // namespace

Engine::Engine(EngineSetup s)
    : host_(s.host),
      settings_(s.settings),
      store_(s.store),
      ads_(s.ads),
      scripts_(s.scripts),
      scenes_(s.scenes),
      input_(std::make_unique<Input>()),
      tweenHooks_(std::make_unique<TweenHooks>(*this)),
      tweens_(std::make_unique<TweenSystem>(*tweenHooks_)),
      rng_(s.seed),
      decorRng_(s.seed ^ 0x9e3779b9u),
      assets_(s.assets),
      state_(s.state) {
  store_.onWrite = [this](std::string_view k, int32_t v) { events_.onStore(k, v); };
  // What the store says about a save is heard even where debug lines are off (the page).
  store_.onLog = [this](std::string_view line) { events_.onLog(line); };
}

void Engine::setMultiTouch(bool on) { input_->multiTouch = on; }

Engine::~Engine() {
  store_.onWrite = nullptr;
  store_.onLog = nullptr;
  timers_.clear();
  tweens_->clear();
  sceneObjects_.clear();
  persistentObjects_.clear();
}

void Engine::boot(std::optional<std::string> scene) {
  (void)store_.values();  // read the store now, so a damaged file is reported at start
  if (scenes_.has(kProcessScene)) {
    if (!enterScene(std::string(kProcessScene))) return;
    // Everything of the process scene lives for the whole run.
    for (auto& o : sceneObjects_) {
      o->setPersistent(true);
      persistentObjects_.push_back(std::move(o));
    }
    sceneObjects_.clear();
  }
  std::string first;
  if (scene) {
    first = *scene;
  } else if (auto n = scenes_.nameAt(0)) {
    first = *n;
  } else {
    fail("the build list is empty: there is no scene at index 0");
    return;
  }
  if (!scenes_.has(first)) {
    fail("no scene named \"" + first + "\"");
    return;
  }
  if (enterScene(first)) events_.onScene(first);
}

void Engine::fail(const std::string& text) {
  failed_ = halted_ = true;
  failure_ = text;
  events_.onError(text);
}

void Engine::fault(const std::string& what) {
  std::string text = "scene \"" + sceneName_ + "\": " + what;
  // A step that meets it every frame says so once.
  if (std::find(faults_.begin(), faults_.end(), text) != faults_.end()) return;
  faults_.push_back(text);
  if (!failed_) failure_ = text;
  failed_ = true;
  events_.onError(text);
}

void Engine::adopt(GameObject& o) {
  o.adopted_ = true;
  o.serial_ = ++serial_;
}

bool Engine::enterScene(const std::string& name) {
  const std::string* text = scenes_.text(name);
  if (!text) {
    fail("no scene named \"" + name + "\"");
    return false;
  }
  BuiltScene built;
  try {
    built = buildScene(*this, scripts_, assets_, scenes_.source(name), *text);
    checkNames(*this, built, scenes_.source(name));
  } catch (const SceneError& e) {
    fail(e.what());
    return false;
  }
  // A second copy of a kept object removes itself before anything of it runs.
  std::vector<GameObject*> kept;
  for (auto& [obj, kind] : built.keepers) {
    if (keeper(kind)) {
      obj->destroy();
    } else {
      keepers_[kind] = obj;
      kept.push_back(obj);
    }
  }
  if (name != kProcessScene) background_ = built.background;
  sceneName_ = name == kProcessScene ? sceneName_ : name;
  for (auto& o : built.objects) {
    if (o->destroyed()) continue;
    adopt(*o);
    bool persistent = false;
    for (GameObject* p = o.get(); p; p = p->parent())
      persistent = persistent || std::find(kept.begin(), kept.end(), p) != kept.end();
    o->setPersistent(persistent);
    (persistent ? persistentObjects_ : sceneObjects_).push_back(std::move(o));
  }
  return true;
}

void Engine::endScene() {
  for (auto& o : sceneObjects_) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (c->live() && c->started()) c->onDisable();
  }
  for (auto& o : sceneObjects_) {
    o->destroyed_ = true;
    tweens_->forget(*o);
  }
  sweep();
}

// The last request of a frame wins.
void Engine::loadScene(std::string_view name) { pendingLoad_ = std::string(name); }

void Engine::loadScene(int buildIndex) {
  if (auto n = scenes_.nameAt(buildIndex)) {
    loadScene(*n);
  } else {
    log("no scene at build index " + std::to_string(buildIndex));
  }
}

void Engine::applyPendingLoad() {
  if (!pendingLoad_) return;
  std::string name = *pendingLoad_;
  pendingLoad_.reset();
  if (!scenes_.has(name)) {
    fail("no scene named \"" + name + "\"");
    return;
  }
  // A save point: a save that failed is tried again, else what other windows saved is taken.
  store_.flush();
  endScene();
  held_ = nullptr;
  heldTakers_.clear();
  input_->forgetKeys();
  if (enterScene(name)) {
    awaitingStarts_ = true;
    events_.onScene(name);
  }
}

GameObject* Engine::find(std::string_view name) const {
  events_.onLookup(name, LookupKind::Name);
  return findQuietly(name);
}

GameObject* Engine::findDynamic(std::string_view name) const {
  events_.onLookup(name, LookupKind::Dynamic);
  return findQuietly(name);
}

GameObject* Engine::findQuietly(std::string_view name) const {
  for (auto& o : sceneObjects_)
    if (!o->destroyed() && o->name() == name) return o.get();
  for (auto& o : persistentObjects_)
    if (!o->destroyed() && o->name() == name) return o.get();
  return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  events_.onLookup(tag, LookupKind::Tag);
  for (auto* list : {&persistentObjects_, &sceneObjects_})
    for (auto& o : *list)
      if (!o->destroyed() && o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::objects() const {
  std::vector<GameObject*> out;
  collectObjects(out);
  return out;
}

void Engine::collectObjects(std::vector<GameObject*>& out) const {
  out.clear();
  out.reserve(persistentObjects_.size() + sceneObjects_.size());
  for (auto& o : persistentObjects_)
    if (!o->destroyed()) out.push_back(o.get());
  for (auto& o : sceneObjects_)
    if (!o->destroyed()) out.push_back(o.get());
}

GameObject& Engine::create(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  adopt(ref);
  if (parent) ref.setParent(parent);
  bool persistent = parent && parent->persistent();
  ref.setPersistent(persistent);
  (persistent ? persistentObjects_ : sceneObjects_).push_back(std::move(obj));
  return ref;
}

bool Engine::keepOnce(GameObject& obj, std::string_view kind) {
  if (GameObject* k = keeper(kind); k && k != &obj) {
    obj.destroy();
    return false;
  }
  keepers_[std::string(kind)] = &obj;
  if (!obj.persistent()) {
    for (auto& o : sceneObjects_) {
      bool inside = false;
      for (GameObject* p = o.get(); p; p = p->parent()) inside = inside || p == &obj;
      if (inside) {
        o->setPersistent(true);
        persistentObjects_.push_back(std::move(o));
      }
    }
    std::erase(sceneObjects_, nullptr);
  }
  return true;
}

GameObject* Engine::keeper(std::string_view kind) const {
  auto it = keepers_.find(std::string(kind));
  if (it == keepers_.end() || it->second->destroyed()) return nullptr;
  return it->second;
}

double Engine::random01() { return drawUnit(rng_); }

double Engine::decorRandom01() { return drawUnit(decorRng_); }

int Engine::randomRange(int lo, int hiExclusive) { return drawBelow(rng_, lo, hiExclusive); }

void Engine::quit() {
  if (quit_) return;
  quit_ = true;
  events_.onQuit();
}

void Engine::requestOrientation(std::string_view o) {
  if (orientation_ == o) return;
  orientation_ = std::string(o);
  events_.onOrientation(o);
}

void Engine::setCursorVisible(bool v) { events_.onCursorVisible(v); }

void Engine::setSoundOn(bool on) {
  if (on == soundOn_) return;
  soundOn_ = on;
  // Off stops whatever plays; on brings back only the loops: a one-shot that
  // was cut off is not replayed from its start.
  for (GameObject* o : objects())
    for (AudioSource* a : o->getAll<AudioSource>())
      if (a->playing() && (!on || a->loop)) events_.onSound(*a, on);
}

void Engine::schedule(Component& owner, double seconds, std::function<void()> fn, bool routine) {
  timers_.push_back({elapsed_ + std::max(0.0, seconds), timerOrder_++, &owner, std::move(fn), routine});
}

void Engine::componentAdded(Component& c) {
  if (!c.gameObject().adopted()) return;
  // A script added at run time finds what its refs name now; its adder's scene
  // was checked for them at load (Describe::adds).
  auto* s = dynamic_cast<Script*>(&c);
  if (s && !s->classInfo().refs.empty()) {
    for (RefBase* ref : s->refs()) {
      GameObject* o = ref->withinOwn() ? childNamed(c.gameObject(), ref->name()) : findQuietly(ref->name());
      std::string lacking = o ? ref->lacking(*o) : "";
      if ((!o && !ref->optional()) || !lacking.empty()) {
        fault(std::string(s->typeName()) + " added to \"" + c.gameObject().name() + "\": " +
              (o ? "object \"" + ref->name() + "\" has no " + lacking : "no object \"" + ref->name() + "\""));
        c.gameObject().remove(&c);
        return;
      }
      ref->resolve(o);
    }
  }
  if (c.live()) {
    c.started_ = true;
    runStep([&] { c.start(); });
  }
  // An item that becomes draggable under the finger that still holds it (the
  // spoon coming up from its dip) is picked up at the next pointer step.
  if (held_ == &c.gameObject() && input_->pointerHeld() && c.takesPress()) lateTakers_.push_back(&c);
}

void Engine::componentRemoved(Component& c) {
  std::erase(heldTakers_, &c);
  std::erase(lateTakers_, &c);
}

void Engine::step(double dt) {
  if (halted_ || quit_) return;
  dt_ = dt;
  elapsed_ += dt;
  ++frame_;
  stepping_ = true;
  try {
    runStarts();
    pointerStep();
    runUpdates();
    runTimers();
    runStep([&] { ads_.step(dt); });
    tweens_->step(dt);
    triggerStep();
    sweep();
    input_->endFrame(dt);
    applyPendingLoad();
  } catch (const std::exception& e) {
    // A script that breaks (not a missing part: runStep takes those) stops the run
    // with a clear line, not a crash.
    fail(std::string("scene \"") + sceneName_ + "\": " + e.what());
  }
  stepping_ = false;
}

void Engine::runStarts() {
  // A snapshot: a start may create objects.
  collectObjects(stepObjects_);
  for (GameObject* o : stepObjects_) {
    auto& comps = o->components();
    for (size_t i = 0; i < comps.size(); ++i) {
      Component& c = *comps[i];
      if (!c.started_ && c.live()) {
        c.started_ = true;
        runStep([&] { c.start(); });
      }
    }
  }
  awaitingStarts_ = false;
}

GameObject* Engine::pick(Vec2 world) const {
  GameObject* best = nullptr;
  int bestOrder = 0, bestSerial = 0;
  auto takerOf = [](GameObject* o) -> GameObject* {
    for (GameObject* p = o; p; p = p->parent())
      for (auto& c : p->components())
        if (c->live() && c->takesPress()) return p;
    return nullptr;
  };
  auto orderOf = [](GameObject* o) {
    for (GameObject* p = o; p; p = p->parent())
      if (auto* s = p->get<Sprite>()) return s->order;
    return 0;
  };
  bool bestExact = false;
  for (GameObject* o : objects()) {
    if (!o->activeInHierarchy()) continue;
    // Hit areas are grown to a finger's size; where grown areas meet, one hit
    // right on its box wins over one only in the margin.
    bool hit = false, exact = false;
    if (auto* box = o->get<BoxCollider>(); box && box->live() && box->touches(world)) {
      hit = true;
      exact = box->contains(world);
    }
    if (auto* b = o->get<TapButton>(); b && b->size && b->live() && b->hit(world)) {
      hit = true;
      exact = exact || b->hitExactly(world);
    }
    if (!hit) continue;
    GameObject* taker = takerOf(o);
    if (!taker) continue;  // a box that takes no presses never swallows a tap
    int order = orderOf(o);
    bool better = !best || order > bestOrder ||
                  (order == bestOrder && (exact != bestExact ? exact : o->serial() > bestSerial));
    if (better) {
      best = taker;
      bestOrder = order;
      bestSerial = o->serial();
      bestExact = exact;
    }
  }
  return best;
}

void Engine::pointerStep() {
  // A full-screen card covers the game: what the finger held is let go.
  if (input_->pointerHeld() && ads_.interstitialVisible()) input_->cancel();
  Input::Edges edges = input_->takeEdges();
  bool pressed = false;
  for (std::size_t i = 0; i < edges.count; ++i) {
    const Input::Edge& e = edges.list[i];
    if (e.press) {
      pressed = true;
      pressAt(e.at);
    } else {
      releaseHeld(e.cancelled);
    }
  }
  if (pressed || !held_ || !input_->pointerHeld()) return;
  auto late = std::move(lateTakers_);
  lateTakers_.clear();
  for (Component* c : late) {
    if (c->removed() || held_->destroyed()) continue;
    heldTakers_.push_back(c);
    runStep([&] { c->onPress(); });
  }
  takers_.assign(heldTakers_.begin(), heldTakers_.end());
  for (Component* c : takers_)
    if (!c->removed() && !held_->destroyed()) runStep([&] { c->onDrag(); });
}

void Engine::pressAt(Vec2 at) {
  // Nothing stays held: a press that finds something still held lets it go first.
  if (held_) releaseHeld(true);
  held_ = pick(at);
  heldTakers_.clear();
  lateTakers_.clear();
  if (!held_) return;
  for (auto& c : held_->components())
    if (c->live() && c->takesPress()) heldTakers_.push_back(c.get());
  takers_.assign(heldTakers_.begin(), heldTakers_.end());
  for (Component* c : takers_)
    if (!c->removed()) runStep([&] { c->onPress(); });
}

void Engine::releaseHeld(bool cancelled) {
  if (!held_) return;
  takers_.assign(heldTakers_.begin(), heldTakers_.end());
  held_ = nullptr;
  heldTakers_.clear();
  lateTakers_.clear();
  releaseCancelled_ = cancelled;
  for (Component* c : takers_)
    if (!c->removed()) runStep([&] { c->onRelease(); });
  releaseCancelled_ = false;
}

void Engine::runUpdates() {
  collectObjects(stepObjects_);
  for (GameObject* o : stepObjects_) {
    auto& comps = o->components();
    size_t n = comps.size();  // components added during the step wait for the next frame
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
      Component& c = *comps[i];
      if (c.started_ && c.live()) runStep([&] { c.update(); });
    }
  }
}

void Engine::runTimers() {
  std::vector<Timer>& due = dueTimers_;
  due.clear();
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->due <= elapsed_ + kTimeEpsilon) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Timer& t : due) {
    Component* c = t.owner;
    if (c->removed() || c->gameObject().destroyed()) continue;
    // A routine ends when its object is switched off; a delayed call still runs.
    if (t.routine && !c->gameObject().activeInHierarchy()) continue;
    runStep([&] { t.fn(); });
  }
  due.clear();
}

void Engine::triggerStep() {
  // The lists live on between frames so a steady frame allocates nothing.
  std::vector<BoxCollider*>& boxes = boxes_;
  boxes.clear();
  for (auto* list : {&persistentObjects_, &sceneObjects_})
    for (auto& o : *list) {
      if (o->destroyed()) continue;
      for (auto& c : o->components())
        if (auto* b = dynamic_cast<BoxCollider*>(c.get()); b && !b->removed() && b->live())
          boxes.push_back(b);
    }
  auto& now = nextContacts_;
  now.clear();
  auto& entering = entering_;
  entering.clear();
  for (BoxCollider* t : boxes) {
    if (!t->trigger) continue;
    for (BoxCollider* other : boxes) {
      if (other == t || &other->gameObject() == &t->gameObject() || !t->overlaps(*other)) continue;
      std::pair<const Component*, const Component*> key{t, other};
      now.push_back(key);
      if (std::find(contacts_.begin(), contacts_.end(), key) == contacts_.end())
        entering.emplace_back(t, other);
    }
  }
  std::swap(contacts_, now);
  for (auto& [t, other] : entering) {
    // Earlier entries of this frame may have switched either box off.
    if (!t->live() || !other->live()) {
      std::erase(contacts_, std::pair<const Component*, const Component*>{t, other});
      continue;
    }
    GameObject& obj = t->gameObject();
    auto& comps = obj.components();
    for (size_t i = 0; i < comps.size(); ++i)
      if (comps[i]->live() && comps[i]->started())
        runStep([&, other = other] { comps[i]->onTriggerEnter(other->gameObject()); });
  }
}

void Engine::sweep() {
  auto dead = [](const Component* c) { return c->removed() || c->gameObject().destroyed(); };
  std::erase_if(timers_, [&](const Timer& t) { return dead(t.owner); });
  std::erase_if(contacts_, [&](const auto& p) { return dead(p.first) || dead(p.second); });
  std::erase_if(heldTakers_, dead);
  if (held_ && held_->destroyed()) held_ = nullptr;
  for (auto* list : {&sceneObjects_, &persistentObjects_}) {
    for (auto& o : *list) {
      if (o->destroyed()) tweens_->forget(*o);
      o->sweepRemoved();
    }
    // Children before parents do not matter: objects do not own each other.
    std::erase_if(*list, [](const std::unique_ptr<GameObject>& o) { return o->destroyed(); });
  }
  for (auto it = keepers_.begin(); it != keepers_.end();) {
    bool alive = false;
    for (auto& o : persistentObjects_) alive = alive || o.get() == it->second;
    it = alive ? std::next(it) : keepers_.erase(it);
  }
}

}  // namespace gloop
