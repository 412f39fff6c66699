#pragma once
// A second EGL context that shares the window's textures and is bound to no
// surface (or a 1x1 pbuffer where the driver has no surfaceless binding), so a
// thread other than the GL thread can fill textures while the window draws.
#include <future>
#include <memory>

#include "platform/render/gl_gpu.h"

namespace gloop {

class EglUploadContext : public UploadContext {
 public:
  // Shares the objects of the calling thread's current EGL context; the context
  // itself is made on another thread meanwhile. Null when no EGL context is
  // current (SDL chose GLX) or EGL cannot bind a context without a window.
  static std::unique_ptr<EglUploadContext> shareCurrent();
  ~EglUploadContext() override;
  EglUploadContext(const EglUploadContext&) = delete;
  EglUploadContext& operator=(const EglUploadContext&) = delete;

  bool makeCurrent() override;
  void release() override;

 private:
  struct Made {
    void* context = nullptr;  // EGLContext; null when the driver refused it
    void* surface = nullptr;  // EGLSurface; null when bound to none
  };
  EglUploadContext(void* display, std::future<Made> made) : display_(display), pending_(std::move(made)) {}
  Made& made();

  void* display_;
  std::future<Made> pending_;
  Made made_;
};

}  // namespace gloop
