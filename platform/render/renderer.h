#pragma once
// Draws one frame of the game: the scene's background, its sprites and
// particles through the camera, then the ads SDK's banner and card on top.
// The same code runs on the desktop (GL ES 2) and on the page (WebGL 1).
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/render/atlas.h"
#include "platform/render/atlas_textures.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/gpu.h"
#include "platform/render/overlay.h"
#include "platform/render/quad_batch.h"

namespace gloop {

class Engine;
class AdsSdk;

// What the last frame sent to the GPU.
struct FrameStats {
  std::size_t quads = 0;
  std::size_t runs = 0;  // draw calls
};

// Decodes the pages a scene shows before there is a renderer: the desktop's
// window takes about as long to open, so the first scene's art is ready with it.
// The page's art is what the scene shows, not what the code may draw ("always").
class EarlyPages {
 public:
  // Throws std::runtime_error when atlas.json cannot be read.
  EarlyPages(const std::string& dir, const std::string& scene);
  ~EarlyPages();
  EarlyPages(const EarlyPages&) = delete;
  EarlyPages& operator=(const EarlyPages&) = delete;
  // The page's pixels if it was decoded here (once); waits for them.
  std::optional<Image> take(int page);
  // The pages decoded here and not taken yet.
  std::vector<int> pages();
  // atlas.json as read here, so that the renderer need not read it again.
  const std::optional<Atlas>& atlas() const { return atlas_; }

 private:
  std::optional<Atlas> atlas_;
  std::mutex mutex_;
  std::vector<std::pair<int, std::future<Image>>> jobs_;
};

// One page's pixels, premultiplied: PNG or the desktop's LZ4 pages, checked
// against the size atlas.json gives. Throws std::runtime_error naming the file.
Image decodeAtlasPage(const std::string& dir, const AtlasPage& page);

// Loads the art a scene shows when the scene needs it (see AtlasTextures) and
// keeps only the current and the next scene's pages on the GPU.
class Renderer : public SceneArt {
 public:
  // Draws through `gpu`, which must outlive it; nothing shows until an atlas is loaded.
  explicit Renderer(Gpu& gpu);

  // Reads atlas.json from `dir` (its pages load when a scene needs them);
  // throws std::runtime_error naming the file. Pages `early` has decoded are taken from it.
  void loadAtlas(const std::string& dir, std::shared_ptr<EarlyPages> early = nullptr);
  // The same with pages the browser fetches (the page): a frame whose art has
  // not arrived is not drawn (held()), and once the first scene's art is all
  // there the rest of the pages download in the background.
  void loadAtlas(const std::string& dir, PageFetcher& fetcher);
  // The same with atlas.json parsed already (the page hands it to its fetcher too).
  void loadAtlas(Atlas atlas, PageFetcher& fetcher);
  // An atlas already in memory (tests, tools): pages[i] is premultiplied RGBA.
  void setAtlas(Atlas atlas, const std::vector<Image>& pages);
  // The atlas loaded.
  const Atlas& atlas() const { return atlas_; }

  // The drawable's size in pixels, before each frame's draw.
  void resize(int widthPx, int heightPx) { camera_.resize(widthPx, heightPx); }
  // The camera of the last resize (backends map input through it).
  const Camera& camera() const { return camera_; }

  // Missing images, unknown presets: told once each.
  void setWarningSink(std::function<void(std::string_view)> sink) { drawList_.onWarning = std::move(sink); }

  // Builds the quads of the frame (no GL calls but uploads of its art). A
  // scene that has not started yet is not drawn: the last frame is kept.
  void build(const Engine& engine, const AdsSdk* ads);
  // Sends what build() made to the GPU; nothing while the frame is held.
  void submit();
  // The last frame built lacks art that is still on its way: it was not drawn,
  // and the screen still shows the frame before it.
  bool held() const { return held_; }
  // The current scene's own art is on the GPU and the rest of the art is now
  // fetched in the background (only where art is fetched, the page).
  bool warmed() const { return warmed_; }
  // build() then submit(): one frame of the engine's scene, with the ads SDK's banner and card.
  void draw(const Engine& engine, const AdsSdk* ads) {
    build(engine, ads);
    submit();
  }
  // Quads and draw calls of the last frame built.
  FrameStats stats() const;
  // Texture memory of the atlas pages on the GPU now.
  std::size_t atlasTextureBytes() const { return textures_.residentBytes(); }

  // SceneArt: the next scene's pages load in the background.
  void prepare(std::string_view scene) override;
  bool ready(std::string_view scene) const override;
  // Loads every page the current scene shows now (a screenshot of a scene as it
  // will look, or a test).
  void loadSceneArt();
  // The screen's pixels as last drawn.
  Image screenshot() { return gpu_.readPixels(camera_.screenWidth(), camera_.screenHeight()); }

 private:
  void bindTextures();
  void enterScene(const std::string& scene);
  void keepOnly(const std::vector<int>& a, const std::vector<int>& b);
  bool ensureDrawn(const QuadBatch& batch);
  void wantPage(int page);

  Gpu& gpu_;
  Camera camera_;
  Atlas atlas_;
  AtlasTextures textures_;
  std::vector<int> pageOfTexture_;  // by texture handle; -1 for textures that are no atlas page
  std::string scene_, next_;
  std::vector<int> scenePages_;
  std::uint64_t frames_ = 0;  // drawn since the atlas came
  bool held_ = false, warmed_ = false;
  int builtin_;
  Overlay overlay_;
  DrawList drawList_;
  QuadBatch world_, screen_;
  std::vector<GameObject*> objects_;
  Color background_{};
};

}  // namespace gloop
