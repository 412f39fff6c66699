#include "shell/loading_bar.h"

#include "platform/engine.h"
#include "platform/parts.h"

namespace gloop {

void LoadingBar::reset(GameObject& fill) {
  if (auto* s = fill.get<Sprite>()) s->clip = Rect{0, 0, 0, 1};
}

double LoadingBar::width(const GameObject& fill) {
  auto* s = fill.get<Sprite>();
  return s && s->clip ? s->clip->w : 0;
}

bool LoadingBar::step(GameObject& fill, double dt, std::string_view scene) {
  Engine& engine = fill.engine();
  if (!scene.empty()) engine.prepareScene(scene);
  auto* s = fill.get<Sprite>();
  if (!s || !s->clip) {
    // An authoring fault: without a bar the scene must not wait forever.
    engine.log("loading bar: \"" + fill.name() + "\" has no clipped sprite");
    return true;
  }
  double w = s->clip->w;
  if (w > 1) return scene.empty() || engine.sceneArtReady(scene);
  s->clip = Rect{0, 0, w + dt * kRate, 1};
  return false;
}

}  // namespace gloop
