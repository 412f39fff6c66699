#include "tools/scenario/dump.h"

#include "platform/engine.h"
#include "platform/parts.h"
#include "platform/tween/tween.h"
#include "tools/scenario/printer.h"

namespace gloop {

namespace {
std::string list(std::initializer_list<double> v) {
  std::string s = "[";
  for (double d : v) s += (s.size() > 1 ? "," : "") + formatNumber(d);
  return s + "]";
}
}  // namespace

std::string dumpFields(Engine& engine, const GameObject& o) {
  Vec3 p = o.position(), lp = o.localPosition(), sc = o.localScale();
  std::string s = std::string("\"active\":") + (o.activeInHierarchy() ? "true" : "false");
  s += ",\"pos\":" + list({p.x, p.y, p.z});
  s += ",\"lpos\":" + list({lp.x, lp.y, lp.z});
  s += ",\"rot\":" + formatNumber(o.euler().z);
  s += ",\"scale\":" + list({sc.x, sc.y, sc.z});
  if (auto* sp = o.get<Sprite>()) {
    s += ",\"color\":" + list({sp->color.r, sp->color.g, sp->color.b, sp->color.a});
    s += ",\"frame\":" + jsonString(sp->frame);
    s += ",\"order\":" + std::to_string(sp->order);
    if (sp->clip) s += ",\"clip\":" + list({sp->clip->x, sp->clip->y, sp->clip->w, sp->clip->h});
  }
  if (auto* a = o.get<Animator>()) s += std::string(",\"animating\":") + (a->animating() ? "true" : "false");
  if (auto* c = o.get<BoxCollider>()) s += std::string(",\"collider\":") + (c->enabled() ? "true" : "false");
  if (auto* b = o.get<TapButton>()) s += std::string(",\"button\":") + (b->enabled() ? "true" : "false");
  std::string names;
  for (auto& c : o.components())
    if (!c->removed()) names += (names.empty() ? "" : ",") + jsonString(c->typeName());
  s += ",\"components\":[" + names + "]";
  s += ",\"tweens\":" + std::to_string(engine.tweens().count(o));
  s += std::string(",\"paused\":") + (engine.tweens().paused(o) ? "true" : "false");
  return s;
}

}  // namespace gloop
