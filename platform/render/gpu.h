#pragma once
// What the renderer needs from the graphics API. GlGpu is GL ES 2 / WebGL 1;
// tests and benchmarks may count calls instead.
#include <cstdint>
#include <functional>

#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/quad_batch.h"

namespace gloop {

// Maps a batch's coordinates to clip space: clip = p * scale + offset.
struct Projection {
  float sx = 1, sy = 1, ox = 0, oy = 0;
};

class Gpu {
 public:
  virtual ~Gpu() = default;
  // Premultiplied RGBA; returns the texture's handle for QuadRun::texture.
  virtual int createTexture(const Image& image) = 0;
  // New pixels for a texture made earlier (any size), and giving its memory back
  // (it then samples as one transparent pixel until replaced again).
  virtual void replaceTexture(int /*texture*/, const Image& /*image*/) {}
  virtual void freeTexture(int texture) { replaceTexture(texture, Image{1, 1, {0, 0, 0, 0}}); }
  // replaceTexture() for a texture made earlier, callable from any thread, where
  // the platform has a second context that shares this one's textures; empty
  // where it has none. It returns false when it could not (the texture is then
  // as it was). The texture must not be drawn or replaced meanwhile.
  virtual std::function<bool(const Image&)> offThreadReplace(int /*texture*/) { return {}; }
  virtual void clear(int screenW, int screenH, float r, float g, float b) = 0;
  // Runs that do not bleed are clipped to `frame`; the rest to `viewport`.
  virtual void draw(const QuadBatch& batch, const Viewport& viewport, const Projection& projection,
                    const Viewport& frame) = 0;
  // The screen's pixels, rows from the top.
  virtual Image readPixels(int screenW, int screenH) = 0;
};

}  // namespace gloop
