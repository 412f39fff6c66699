#pragma once
// GL ES 2 / WebGL 1: one shader, one streamed vertex buffer, one static index
// buffer; each run of quads that shares a texture is one glDrawElements.
// Needs a current context when it is made and whenever it is used.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/render/gl.h"
#include "platform/render/gpu.h"

namespace gloop {

// A second GL context that shares the drawing context's textures (the desktop
// window makes one), so that art can reach the GPU while the GL thread does other
// work. Current on one thread at a time: GlGpu takes turns.
class UploadContext {
 public:
  virtual ~UploadContext() = default;
  // On the calling thread; false when the driver refuses (nothing is current then).
  virtual bool makeCurrent() = 0;
  virtual void release() = 0;
};

class GlGpu : public Gpu {
 public:
  // The shaders are built at the first draw (or buildShaders(), warmUp()),
  // which throws std::runtime_error when they do not build.
  GlGpu();
  ~GlGpu() override;
  GlGpu(const GlGpu&) = delete;
  GlGpu& operator=(const GlGpu&) = delete;

  int createTexture(const Image& image) override;
  void replaceTexture(int texture, const Image& image) override;
  std::function<bool(const Image&)> offThreadReplace(int texture) override;
  // Textures may then be filled through `context`, which outlives this GlGpu.
  void shareTexturesWith(UploadContext* context);
  // Builds the sprite shader now, if it is not built yet (the alpha plane's
  // waits for a page that needs it).
  void buildShaders();
  // Builds the shaders and draws one quad that changes no pixel, so that the
  // driver builds what drawing needs now (software GL compiles its code at the
  // first draw), while the art is on its way, rather than in the first frame.
  void warmUp();
  void clear(int screenW, int screenH, float r, float g, float b) override;
  void draw(const QuadBatch& batch, const Viewport& viewport, const Projection& projection,
            const Viewport& frame) override;
  Image readPixels(int screenW, int screenH) override;

  // The GL name of a texture handle (the page uploads decoded images into it itself).
  GLuint glName(int texture) const { return textures_.at(static_cast<std::size_t>(texture)); }
  // The texture holds two planes stacked, each as high as the page: straight
  // colour on top and alpha (green) below (ETC1 pages, which have no alpha of
  // their own). Until replaced, it is drawn as their premultiplied product.
  void markAlphaPlane(int texture, bool stacked);
  int drawCalls() const { return drawCalls_; }
  void resetCounters() { drawCalls_ = 0; }

 private:
  struct Program {
    GLuint id = 0;
    GLint uXform = -1, uTex = -1;
  };
  static constexpr GLuint kPos = 0, kUv = 1, kColor = 2;
  static Program link(const char* defines);

  Program plain_, alphaPlane_;
  GLuint vbo_ = 0, ibo_ = 0;
  GLsizeiptr vboCapacity_ = 0;
  std::vector<GLuint> textures_;
  std::vector<bool> alphaPlanes_;
  struct Uploads {
    explicit Uploads(UploadContext* c) : context(c) {}
    UploadContext* context;
    std::mutex turn;
  };
  std::shared_ptr<Uploads> uploads_;
  int drawCalls_ = 0;
};

}  // namespace gloop
