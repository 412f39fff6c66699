#pragma once
// Draws one frame of the game: the scene's background, its sprites and
// particles through the camera, then the ads SDK's banner and card on top.
// The same code runs on the desktop (GL ES 2) and on the page (WebGL 1).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/atlas.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/gpu.h"
#include "platform/render/overlay.h"
#include "platform/render/quad_batch.h"

namespace gloop {

class Engine;
class AdsSdk;

struct FrameStats {
  std::size_t quads = 0;
  std::size_t runs = 0;  // draw calls
};

class Renderer {
 public:
  explicit Renderer(Gpu& gpu);

  // Reads atlas.json and its pages from `dir`; throws std::runtime_error naming the file.
  void loadAtlas(const std::string& dir);
  // An atlas already in memory (tests, tools): pages[i] is premultiplied RGBA.
  void setAtlas(Atlas atlas, const std::vector<Image>& pages);
  const Atlas& atlas() const { return atlas_; }

  void resize(int widthPx, int heightPx) { camera_.resize(widthPx, heightPx); }
  const Camera& camera() const { return camera_; }

  // Missing images, unknown presets: told once each.
  void setWarningSink(std::function<void(std::string_view)> sink) { drawList_.onWarning = std::move(sink); }

  // Builds the quads of the frame (no GL calls).
  void build(const Engine& engine, const AdsSdk* ads);
  // Sends what build() made to the GPU.
  void submit();
  void draw(const Engine& engine, const AdsSdk* ads) {
    build(engine, ads);
    submit();
  }
  FrameStats stats() const;
  Image screenshot() { return gpu_.readPixels(camera_.screenWidth(), camera_.screenHeight()); }

 private:
  Gpu& gpu_;
  Camera camera_;
  Atlas atlas_;
  int builtin_;
  Overlay overlay_;
  DrawList drawList_;
  QuadBatch world_, screen_;
  std::vector<GameObject*> objects_;
  Color background_{};
};

}  // namespace gloop
