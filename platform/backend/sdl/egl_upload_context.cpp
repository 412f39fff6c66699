#include "platform/backend/sdl/egl_upload_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace gloop {

namespace {
bool hasExtension(EGLDisplay display, const char* name) {
  const char* all = eglQueryString(display, EGL_EXTENSIONS);
  if (!all) return false;
  const std::size_t n = std::strlen(name);
  for (const char* at = std::strstr(all, name); at; at = std::strstr(at + n, name))
    if ((at == all || at[-1] == ' ') && (at[n] == ' ' || at[n] == '\0')) return true;
  return false;
}
}  // namespace

std::unique_ptr<EglUploadContext> EglUploadContext::shareCurrent() {
  EGLContext share = eglGetCurrentContext();
  EGLDisplay display = eglGetCurrentDisplay();
  if (share == EGL_NO_CONTEXT || display == EGL_NO_DISPLAY) return nullptr;
  EGLint id = 0;
  if (!eglQueryContext(display, share, EGL_CONFIG_ID, &id)) return nullptr;
  const EGLint byId[] = {EGL_CONFIG_ID, id, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  if (!eglChooseConfig(display, byId, &config, 1, &found) || found != 1) return nullptr;
  const bool surfaceless = hasExtension(display, "EGL_KHR_surfaceless_context");
  EGLint kinds = 0;
  eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &kinds);
  if (!surfaceless && !(kinds & EGL_PBUFFER_BIT)) return nullptr;
  // Making a context takes the driver a few milliseconds: not on the GL thread.
  auto made = std::async(std::launch::async, [=] {
    Made m;
    const EGLint es2[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLContext c = eglCreateContext(display, config, share, es2);
    if (c == EGL_NO_CONTEXT) return m;
    if (!surfaceless) {
      const EGLint one[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
      EGLSurface s = eglCreatePbufferSurface(display, config, one);
      if (s == EGL_NO_SURFACE) {
        eglDestroyContext(display, c);
        return m;
      }
      m.surface = s;
    }
    m.context = c;
    eglReleaseThread();
    return m;
  });
  return std::unique_ptr<EglUploadContext>(new EglUploadContext(display, std::move(made)));
}

EglUploadContext::Made& EglUploadContext::made() {
  if (pending_.valid()) made_ = pending_.get();
  return made_;
}

EglUploadContext::~EglUploadContext() {
  Made& m = made();
  if (m.surface) eglDestroySurface(display_, m.surface);
  if (m.context) eglDestroyContext(display_, m.context);
}

bool EglUploadContext::makeCurrent() {
  Made& m = made();
  if (!m.context) return false;
  EGLSurface s = m.surface ? m.surface : EGL_NO_SURFACE;
  return eglMakeCurrent(display_, s, s, m.context) == EGL_TRUE;
}

void EglUploadContext::release() {
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  // The thread may end now: EGL keeps nothing for it.
  eglReleaseThread();
}

}  // namespace gloop
