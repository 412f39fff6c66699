/*
 * Links objects into a tree through plain parent and child pointers and works out world placement
 * when asked, by walking up the parents, so no stored world value can go stale. The world setters
 * undo the parent's part and store local values. Activation changes travel down the tree to
 * started components. Removal and destruction only set marks here; removed components stay in
 * memory until sweepRemoved.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/engine.h"

namespace gloop {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Neither side owns the other, so both links are cut: children left behind become top-level
  // objects.
  for (GameObject* c : children_) c->parent_ = nullptr;
  if (parent_) std::erase(parent_->children_, this);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::setActive(bool on) {
  if (active_ == on) return;
  bool was = activeInHierarchy();
  active_ = on;
  activationChanged(was);
}

void GameObject::activationChanged(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  for (auto& c : components_) {
    if (c->removed() || !c->enabled() || !c->started()) continue;
    if (now) {
      c->onEnable();
    } else {
      c->onDisable();
    }
  }
  // A child that is itself off was inactive before and after, so its branch is skipped. One that
  // is on shared its parent's old state, so wasActive holds for it too.
  for (GameObject* child : children_)
    if (child->active_) child->activationChanged(wasActive);
}

// `p` must not be this object or one below it, or the walks up the parents would never end.
void GameObject::setParent(GameObject* p, bool keepWorld) {
  // Both are read first, since they depend on the old parents. The local scale is kept, so the
  // size on screen may change under a scaled parent.
  Vec3 world = position();
  Vec3 worldEuler = euler();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  if (p) p->children_.push_back(this);
  if (keepWorld) {
    setPosition(world);
    setEuler(worldEuler);
  }
}

GameObject* GameObject::findChild(std::string_view n) const {
  // Reported once for each object searched, as the recursion below comes back through here.
  engine_->events().onLookup(n, LookupKind::Name);
  for (GameObject* c : children_)
    if (!c->destroyed_ && c->name_ == n) return c;
  for (GameObject* c : children_)
    if (GameObject* deeper = c->findChild(n)) return deeper;
  return nullptr;
}

Affine GameObject::localMatrix() const {
  return Affine::trs({localPos_.x, localPos_.y}, localEuler_.z, {localScale_.x, localScale_.y});
}

Affine GameObject::worldMatrix() const {
  Affine m = localMatrix();
  for (const GameObject* o = parent_; o; o = o->parent_) m = o->localMatrix() * m;
  return m;
}

Vec3 GameObject::position() const {
  Vec2 p =
      parent_ ? parent_->worldMatrix().apply({localPos_.x, localPos_.y}) : Vec2{localPos_.x, localPos_.y};
  // z only adds up, untouched by scale or rotation: 3 under a parent at 2 gives 5.
  double z = localPos_.z;
  for (const GameObject* o = parent_; o; o = o->parent_) z += o->localPos_.z;
  return {p.x, p.y, z};
}

void GameObject::setPosition(Vec3 world) {
  if (!parent_) {
    localPos_ = world;
    return;
  }
  // Under a parent scaled to zero the inverse is the identity, so the world x and y are stored as
  // they are.
  Vec2 p = parent_->worldMatrix().inverse().apply({world.x, world.y});
  localPos_ = {p.x, p.y, world.z - parent_->position().z};
}

Vec3 GameObject::euler() const {
  Vec3 e = localEuler_;
  for (const GameObject* o = parent_; o; o = o->parent_) e.z += o->localEuler_.z;
  return e;
}

void GameObject::setEuler(Vec3 world) {
  double parentZ = parent_ ? parent_->euler().z : 0;
  localEuler_ = {world.x, world.y, world.z - parentZ};
}

// Multiplied axis by axis without regard to rotation: a child of scale 1 turned 90 degrees under a
// (2, 1) parent still reports (2, 1).
Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* o = parent_; o; o = o->parent_)
    s = {s.x * o->localScale_.x, s.y * o->localScale_.y, s.z * o->localScale_.z};
  return s;
}

Vec2 GameObject::right() const {
  double r = euler().z * Affine::kDegToRad;
  return {portable::cos(r), portable::sin(r)};
}

Vec2 GameObject::up() const {
  double r = euler().z * Affine::kDegToRad;
  return {-portable::sin(r), portable::cos(r)};
}

void GameObject::translateSelf(Vec3 d) {
  // Along the object's own axes, in world units (as a "self" translation does).
  Vec2 r = right(), u = up();
  Vec3 p = position();
  setPosition({p.x + r.x * d.x + u.x * d.y, p.y + r.y * d.x + u.y * d.y, p.z + d.z});
}

Component* GameObject::getByType(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->removed() && c->typeName() == typeName) return c.get();
  return nullptr;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  // Taken before the move empties `c`; the component itself stays put when the vector grows.
  Component& ref = *c;
  components_.push_back(std::move(c));
  engine_->componentAdded(ref);
}

bool GameObject::remove(Component* c) {
  for (auto& own : components_) {
    if (own.get() != c || c->removed()) continue;
    // Asked before removed_ is set, so that the mark cannot sway the answer.
    bool wasLive = c->live();
    c->removed_ = true;
    if (wasLive && c->started()) c->onDisable();
    engine_->componentRemoved(*c);
    return true;
  }
  return false;
}

void GameObject::sweepRemoved() {
  std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->removed(); });
}

void GameObject::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  for (GameObject* c : children_) c->destroy();
}

}  // namespace gloop
