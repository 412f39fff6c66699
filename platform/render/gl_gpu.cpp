#include "platform/render/gl_gpu.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace gloop {

namespace {

// 16-bit indices reach 65536 vertices: longer batches are drawn in chunks.
constexpr std::uint32_t kChunkQuads = 16384;

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_xform;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  gl_Position = vec4(a_pos * u_xform.xy + u_xform.zw, 0.0, 1.0);
#ifdef ALPHA_PLANE
  v_uv = vec2(a_uv.x, a_uv.y * 0.5);
#else
  v_uv = a_uv;
#endif
  v_color = a_color;
}
)";

// Atlas pages are up to 4096 pixels wide: texture coordinates need highp where
// the fragment stage has it (phones' mediump can be 10 bits).
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
#ifdef ALPHA_PLANE
  // Straight colour above, alpha below (see markAlphaPlane).
  float a = texture2D(u_tex, v_uv + vec2(0.0, 0.5)).g;
  gl_FragColor = vec4(texture2D(u_tex, v_uv).rgb * a, a) * v_color;
#else
  gl_FragColor = texture2D(u_tex, v_uv) * v_color;
#endif
}
)";

GLuint compile(GLenum type, const char* defines, const char* source) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {defines, source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  return s;
}

// Asked only once the program has failed to link: on the page every status query
// waits for the GPU process, and a program whose shaders compile asks just one.
void mustHaveCompiled(GLuint s) {
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("sprite shader does not compile: ") + log);
  }
}

}  // namespace

GlGpu::GlGpu() {
  std::vector<GLushort> indices(kChunkQuads * 6);
  for (std::uint32_t q = 0; q < kChunkQuads; ++q) {
    auto v = static_cast<GLushort>(q * 4);
    GLushort* i = &indices[q * 6];
    i[0] = v;
    i[1] = static_cast<GLushort>(v + 1);
    i[2] = static_cast<GLushort>(v + 2);
    i[3] = v;
    i[4] = static_cast<GLushort>(v + 2);
    i[5] = static_cast<GLushort>(v + 3);
  }
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
               indices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &vbo_);
}

// Both programs take their attributes at the same places, so one vertex layout
// serves them. A program that does not link is not kept: the next draw tries again.
GlGpu::Program GlGpu::link(const char* defines) {
  // Flagged for deletion on every way out; the program keeps what it links.
  struct Shaders {
    GLuint vs, fs;
    ~Shaders() {
      glDeleteShader(vs);
      glDeleteShader(fs);
    }
  } sh{compile(GL_VERTEX_SHADER, defines, kVertexShader),
       compile(GL_FRAGMENT_SHADER, defines, kFragmentShader)};
  Program p;
  p.id = glCreateProgram();
  glAttachShader(p.id, sh.vs);
  glAttachShader(p.id, sh.fs);
  glBindAttribLocation(p.id, kPos, "a_pos");
  glBindAttribLocation(p.id, kUv, "a_uv");
  glBindAttribLocation(p.id, kColor, "a_color");
  glLinkProgram(p.id);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    glDeleteProgram(p.id);
    // A shader that does not compile is what the message names, as before.
    mustHaveCompiled(sh.vs);
    mustHaveCompiled(sh.fs);
    throw std::runtime_error(std::string("sprite shader does not link: ") + log);
  }
  p.uXform = glGetUniformLocation(p.id, "u_xform");
  p.uTex = glGetUniformLocation(p.id, "u_tex");
  return p;
}

GlGpu::~GlGpu() {
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  if (plain_.id) glDeleteProgram(plain_.id);
  if (alphaPlane_.id) glDeleteProgram(alphaPlane_.id);
}

int GlGpu::createTexture(const Image& image) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.w, image.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  textures_.push_back(t);
  alphaPlanes_.push_back(false);
  return static_cast<int>(textures_.size() - 1);
}

void GlGpu::replaceTexture(int texture, const Image& image) {
  glBindTexture(GL_TEXTURE_2D, textures_.at(static_cast<std::size_t>(texture)));
  alphaPlanes_.at(static_cast<std::size_t>(texture)) = false;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.w, image.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
}

void GlGpu::shareTexturesWith(UploadContext* context) {
  uploads_ = context ? std::make_shared<Uploads>(context) : nullptr;
}

std::function<bool(const Image&)> GlGpu::offThreadReplace(int texture) {
  if (!uploads_) return {};
  alphaPlanes_.at(static_cast<std::size_t>(texture)) = false;  // ordinary pixels are on their way
  return [uploads = uploads_, name = textures_.at(static_cast<std::size_t>(texture))](const Image& image) {
    std::lock_guard<std::mutex> lock(uploads->turn);
    if (!uploads->context->makeCurrent()) return false;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.w, image.h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Complete before the drawing context binds the texture again (each frame does).
    glFinish();
    uploads->context->release();
    return true;
  };
}

void GlGpu::buildShaders() {
  if (!plain_.id) plain_ = link("");
}

void GlGpu::warmUp() {
  int clear = createTexture(Image{1, 1, {0, 0, 0, 0}});
  QuadBatch quad;
  Vertex v[4] = {{-1, -1, 0, 0, {}}, {1, -1, 1, 0, {}}, {1, 1, 1, 1, {}}, {-1, 1, 0, 1, {}}};
  for (Vertex& c : v) std::fill(c.rgba, c.rgba + 4, std::uint8_t{255});
  quad.add(clear, v);
  // Blended as every sprite is, a transparent texel leaves the screen as it was.
  draw(quad, Viewport{0, 0, 1, 1}, Projection{}, Viewport{0, 0, 1, 1});
  glDeleteTextures(1, &textures_[static_cast<std::size_t>(clear)]);
  textures_[static_cast<std::size_t>(clear)] = 0;
}

void GlGpu::markAlphaPlane(int texture, bool stacked) {
  alphaPlanes_.at(static_cast<std::size_t>(texture)) = stacked;
  // Built the first time a page needs it: the desktop never does.
  if (stacked && !alphaPlane_.id) alphaPlane_ = link("#define ALPHA_PLANE 1\n");
}

void GlGpu::clear(int screenW, int screenH, float r, float g, float b) {
  glViewport(0, 0, screenW, screenH);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlGpu::draw(const QuadBatch& batch, const Viewport& vp, const Projection& p, const Viewport& frame) {
  if (batch.quads() == 0) return;
  buildShaders();
  glViewport(vp.x, vp.y, vp.w, vp.h);
  // The viewport does not clip quads that reach past it on every driver: the
  // scissor does, and keeps what does not bleed inside the frame.
  glEnable(GL_SCISSOR_TEST);
  int clipped = -1;  // which scissor is set: 1 the frame, 0 the viewport
  auto clip = [&](bool toFrame) {
    if (clipped == static_cast<int>(toFrame)) return;
    clipped = toFrame;
    const Viewport& c = toFrame ? frame : vp;
    glScissor(c.x, c.y, c.w, c.h);
  };
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const Program* current = nullptr;
  auto use = [&](const Program& program) {
    if (current == &program) return;
    current = &program;
    glUseProgram(program.id);
    glUniform4f(program.uXform, p.sx, p.sy, p.ox, p.oy);
    glUniform1i(program.uTex, 0);
  };
  use(plain_);
  glActiveTexture(GL_TEXTURE0);

  const auto& verts = batch.vertices();
  auto bytes = static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex));
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (bytes > vboCapacity_) {
    vboCapacity_ = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, vboCapacity_, nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, verts.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(kPos);
  glEnableVertexAttribArray(kUv);
  glEnableVertexAttribArray(kColor);

  auto bindChunk = [&](std::uint32_t firstQuad) {
    auto base = static_cast<std::size_t>(firstQuad) * 4 * sizeof(Vertex);
    auto at = [&](std::size_t field) { return reinterpret_cast<const void*>(base + field); };
    glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, rgba)));
  };
  std::uint32_t chunk = 0;
  bindChunk(0);
  int bound = -1;
  for (const QuadRun& run : batch.runs()) {
    clip(!run.bleed);
    if (run.texture != bound) {
      bound = run.texture;
      glBindTexture(GL_TEXTURE_2D, textures_.at(static_cast<std::size_t>(run.texture)));
      use(alphaPlanes_[static_cast<std::size_t>(run.texture)] ? alphaPlane_ : plain_);
    }
    std::uint32_t q = run.first, end = run.first + run.count;
    while (q < end) {
      if (q < chunk || q >= chunk + kChunkQuads) {
        chunk = q;
        bindChunk(chunk);
      }
      std::uint32_t n = std::min(end, chunk + kChunkQuads) - q;
      glDrawElements(
          GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
          reinterpret_cast<const void*>(static_cast<std::size_t>(q - chunk) * 6 * sizeof(GLushort)));
      ++drawCalls_;
      q += n;
    }
  }
  glDisable(GL_SCISSOR_TEST);
}

Image GlGpu::readPixels(int w, int h) {
  Image img;
  img.w = w;
  img.h = h;
  img.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // GL reads rows from the bottom.
  std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> tmp(row);
  for (int y = 0; y < h / 2; ++y) {
    std::uint8_t* a = &img.rgba[static_cast<std::size_t>(y) * row];
    std::uint8_t* b = &img.rgba[static_cast<std::size_t>(h - 1 - y) * row];
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

}  // namespace gloop
