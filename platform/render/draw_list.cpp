#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/parts.h"
#include "platform/render/builtin_art.h"
#include "platform/render/particles.h"

namespace gloop {

void packColor(double r, double g, double b, double a, std::uint8_t out[4]) {
  auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  double al = std::clamp(a, 0.0, 1.0);
  out[0] = byte(r * al);
  out[1] = byte(g * al);
  out[2] = byte(b * al);
  out[3] = byte(al);
}

void DrawList::setAtlas(const Atlas* atlas, std::vector<int> atlasTextures, int builtinTexture) {
  atlas_ = atlas;
  pageTextures_ = std::move(atlasTextures);
  builtinTexture_ = builtinTexture;
}

void DrawList::warnOnce(const std::string& key, const std::string& text) {
  if (warned_.insert(key).second && onWarning) onWarning(text);
}

namespace {
// Whether a sprite is seen: shown, and for a face, its parent's sprite too.
bool seen(const Sprite& s) {
  if (s.color.a * 255 < 0.5) return false;
  if (!s.withParent) return true;
  const GameObject* parent = s.gameObject().parent();
  const Sprite* ps = parent ? parent->get<Sprite>() : nullptr;
  if (!ps || !ps->live() || !seen(*ps)) return false;
  return s.withParent->empty() ||
         std::find(s.withParent->begin(), s.withParent->end(), ps->frame) != s.withParent->end();
}
}  // namespace

void DrawList::build(const std::vector<GameObject*>& objects, QuadBatch& out) {
  ++frame_;
  items_.clear();
  out.clear();
  int index = 0;
  for (GameObject* o : objects) {
    ++index;
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      if (c->removed() || !c->enabled()) continue;
      if (const auto* s = dynamic_cast<const Sprite*>(c.get())) {
        if (seen(*s)) items_.push_back({s->order, o->serial(), index, s, nullptr});
      } else if (const auto* p = dynamic_cast<const ParticleSystem*>(c.get())) {
        items_.push_back({p->order, o->serial(), index, nullptr, p});
      }
    }
  }
  // Stable: two parts of one object keep the order they were added in.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.serial != b.serial) return a.serial < b.serial;
    return a.index < b.index;
  });
  for (const Item& it : items_) {
    if (it.sprite)
      emitSprite(*it.sprite, out);
    else
      emitParticles(*it.particles, out);
  }
  // Forget systems that are gone (their memory may be reused by new ones).
  std::erase_if(tracks_, [&](const auto& kv) { return kv.second.seen != frame_; });
}

void DrawList::emitSprite(const Sprite& s, QuadBatch& out) {
  const AtlasImage* img = atlas_ ? atlas_->find(s.image) : nullptr;
  if (!img) {
    if (!s.image.empty())
      warnOnce("image:" + s.image,
               "no image \"" + s.image + "\" in the atlas (sprite of \"" + s.gameObject().name() + "\")");
    return;
  }
  Affine m = s.gameObject().worldMatrix();
  Rect clip = s.clip.value_or(Rect{});
  double cx0 = std::clamp(clip.x, 0.0, 1.0), cx1 = std::clamp(clip.x + clip.w, 0.0, 1.0);
  double cy0 = std::clamp(clip.y, 0.0, 1.0), cy1 = std::clamp(clip.y + clip.h, 0.0, 1.0);
  if (cx1 <= cx0 || cy1 <= cy0) return;
  std::uint8_t rgba[4];
  packColor(s.color.r, s.color.g, s.color.b, s.color.a, rgba);
  int texture = pageTextures_.at(static_cast<std::size_t>(img->page));
  const double du = img->u1 - img->u0, dv = img->v1 - img->v0;

  // The texture coordinate across the sprite runs from the clip's edges plus the
  // offset; where it crosses a whole number the texture wraps, so the quad is cut
  // there (atlas images cannot use the sampler's repeat).
  const double ox = s.textureOffset.x, oy = s.textureOffset.y;
  auto cuts = [](double a, double b, double(&at)[3]) {
    int n = 0;
    at[n++] = a;
    double k = std::floor(a) + 1;
    if (k < b) at[n++] = k;
    at[n++] = b;
    return n;
  };
  double xs[3], ys[3];
  int nx = cuts(cx0 + ox, cx1 + ox, xs), ny = cuts(cy0 + oy, cy1 + oy, ys);
  for (int i = 0; i + 1 < nx; ++i) {
    for (int j = 0; j + 1 < ny; ++j) {
      double s0 = xs[i], s1 = xs[i + 1], t0 = ys[j], t1 = ys[j + 1];
      double cellS = std::floor(s0), cellT = std::floor(t0);
      // Corners in sprite space (0..1), texture coordinates within the cell.
      double px0 = s0 - ox, px1 = s1 - ox, py0 = t0 - oy, py1 = t1 - oy;
      double fs0 = s0 - cellS, fs1 = s1 - cellS, ft0 = t0 - cellT, ft1 = t1 - cellT;
      const double qx[4] = {px0, px1, px1, px0}, qy[4] = {py0, py0, py1, py1};
      const double fu[4] = {fs0, fs1, fs1, fs0}, fv[4] = {ft0, ft0, ft1, ft1};
      Vertex v[4];
      for (int k = 0; k < 4; ++k) {
        Vec2 w = m.apply({(qx[k] - 0.5) * s.size.x, (qy[k] - 0.5) * s.size.y});
        v[k].x = static_cast<float>(w.x);
        v[k].y = static_cast<float>(w.y);
        v[k].u = static_cast<float>(img->u0 + fu[k] * du);
        v[k].v = static_cast<float>(img->v1 - fv[k] * dv);  // t counts up from the image's bottom row
        std::copy(rgba, rgba + 4, v[k].rgba);
      }
      out.add(texture, v, s.bleed);
    }
  }
}

void DrawList::emitParticles(const ParticleSystem& p, QuadBatch& out) {
  const ParticlePreset* preset = findParticlePreset(p.preset);
  if (!preset) {
    warnOnce("preset:" + p.preset, "no particle preset \"" + p.preset + "\" (particles of \"" +
                                       p.gameObject().name() + "\"); drawing \"sparkle\"");
    preset = findParticlePreset("sparkle");
  }
  auto it = tracks_.find(&p);
  if (p.playing()) {
    if (it == tracks_.end()) it = tracks_.emplace(&p, Track{}).first;
    it->second.emitEnd = p.age;
  } else if (it == tracks_.end() || p.age < it->second.emitEnd) {
    return;  // never played while we looked (or played again and stopped at once)
  }
  it->second.seen = frame_;
  ParticleFrame f;
  f.world = p.gameObject().worldMatrix();
  f.age = p.age;
  f.emitEnd = p.playing() ? 1e30 : it->second.emitEnd;
  f.seed = particleSeed(p.gameObject().name(), p.gameObject().serial());
  if (!gloop::emitParticles(*preset, f, builtinTexture_, out) && !p.playing()) tracks_.erase(it);
}

}  // namespace gloop
