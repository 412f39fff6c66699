#pragma once
// Turns the engine's live sprites and particle systems into quads, back to
// front: by sorting order, ties in scene order (object serial, then the
// position in the engine's object list, which follows the hierarchy).
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/atlas.h"
#include "platform/render/quad_batch.h"

namespace gloop {

class GameObject;
class Sprite;
class ParticleSystem;

class DrawList {
 public:
  // `atlasTextures[p]` is the texture of atlas page p; `builtinTexture` holds
  // the particles' shapes.
  void setAtlas(const Atlas* atlas, std::vector<int> atlasTextures, int builtinTexture);
  // Told once per missing image or unknown particle preset.
  std::function<void(std::string_view)> onWarning;

  // Rebuilds `out` from the objects (in scene order). Keeps its buffers.
  void build(const std::vector<GameObject*>& objects, QuadBatch& out);
  std::size_t items() const { return items_.size(); }

 private:
  struct Item {
    int order;
    int serial;
    int index;
    const Sprite* sprite;
    const ParticleSystem* particles;
  };
  struct Track {
    double emitEnd;
    std::uint64_t seen;
  };
  void emitSprite(const Sprite& s, QuadBatch& out);
  void emitParticles(const ParticleSystem& p, QuadBatch& out);
  void warnOnce(const std::string& key, const std::string& text);

  const Atlas* atlas_ = nullptr;
  std::vector<int> pageTextures_;
  int builtinTexture_ = 0;
  std::vector<Item> items_;
  std::unordered_map<const ParticleSystem*, Track> tracks_;
  std::uint64_t frame_ = 0;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace gloop
