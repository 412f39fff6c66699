#pragma once
// GL ES 2 / WebGL 1: one shader, one streamed vertex buffer, one static index
// buffer; each run of quads that shares a texture is one glDrawElements.
// Needs a current context when it is made and whenever it is used.
#include <vector>

#include "platform/render/gl.h"
#include "platform/render/gpu.h"

namespace gloop {

class GlGpu : public Gpu {
 public:
  GlGpu();  // throws std::runtime_error when the shaders do not build
  ~GlGpu() override;
  GlGpu(const GlGpu&) = delete;
  GlGpu& operator=(const GlGpu&) = delete;

  int createTexture(const Image& image) override;
  void replaceTexture(int texture, const Image& image) override;
  void clear(int screenW, int screenH, float r, float g, float b) override;
  void draw(const QuadBatch& batch, const Viewport& viewport, const Projection& projection) override;
  Image readPixels(int screenW, int screenH) override;

  // The GL name of a texture handle (the page uploads decoded images into it itself).
  GLuint glName(int texture) const { return textures_.at(static_cast<std::size_t>(texture)); }
  int drawCalls() const { return drawCalls_; }
  void resetCounters() { drawCalls_ = 0; }

 private:
  GLuint program_ = 0, vbo_ = 0, ibo_ = 0;
  GLint uXform_ = -1, uTex_ = -1;
  GLint aPos_ = -1, aUv_ = -1, aColor_ = -1;
  GLsizeiptr vboCapacity_ = 0;
  std::vector<GLuint> textures_;
  int drawCalls_ = 0;
};

}  // namespace gloop
