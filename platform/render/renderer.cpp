#include "platform/render/renderer.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "platform/ads/ads_sdk.h"
#include "platform/engine.h"
#include "platform/render/builtin_art.h"
#include "platform/render/lz4_page.h"

namespace gloop {

namespace {
bool endsWith(const std::string& s, const char* tail) {
  std::string_view t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
}  // namespace

Image decodeAtlasPage(const std::string& dir, const AtlasPage& p) {
  std::string path = dir + "/" + p.file;
  Image img = endsWith(path, ".lz4") ? loadLz4Page(path)
              : p.premultiplied      ? loadPngAsIs(path)
                                     : loadPremultipliedPng(path);
  if (img.w != p.w || img.h != p.h)
    throw std::runtime_error(path + ": " + std::to_string(img.w) + "x" + std::to_string(img.h) +
                             " pixels, atlas.json says " + std::to_string(p.w) + "x" + std::to_string(p.h));
  return img;
}

Renderer::Renderer(Gpu& gpu)
    : gpu_(gpu), textures_(gpu), builtin_(gpu.createTexture(BuiltinArt::make())), overlay_(builtin_) {
  drawList_.setAtlas(&atlas_, {}, builtin_);
}

void Renderer::loadAtlas(const std::string& dir, std::shared_ptr<EarlyPages> early) {
  Atlas atlas = early && early->atlas() ? *early->atlas() : Atlas::load(dir + "/atlas.json");
  // A missing page is told now, not when a scene first needs it.
  for (const AtlasPage& p : atlas.pages())
    if (!std::ifstream(dir + "/" + p.file))
      throw std::runtime_error("cannot read the atlas page " + dir + "/" + p.file);
  atlas_ = std::move(atlas);
  textures_.reset(atlas_.pages().size(), [dir, pages = atlas_.pages(), early](int page) {
    if (early)
      if (auto img = early->take(page)) return std::move(*img);
    return decodeAtlasPage(dir, pages[static_cast<std::size_t>(page)]);
  });
  bindTextures();
  // What was decoded early goes up now, where it can go up off this thread, not
  // when the first frame finds it missing.
  if (early)
    for (int p : early->pages()) textures_.want(p);
}

void Renderer::loadAtlas(const std::string& dir, PageFetcher& fetcher) {
  loadAtlas(Atlas::load(dir + "/atlas.json"), fetcher);
}

void Renderer::loadAtlas(Atlas atlas, PageFetcher& fetcher) {
  atlas_ = std::move(atlas);
  textures_.reset(atlas_.pages().size(), fetcher);
  bindTextures();
}

void Renderer::setAtlas(Atlas atlas, const std::vector<Image>& pages) {
  atlas_ = std::move(atlas);
  textures_.reset(atlas_.pages().size(), nullptr);
  for (std::size_t i = 0; i < pages.size() && i < textures_.size(); ++i)
    textures_.upload(static_cast<int>(i), pages[i]);
  bindTextures();
}

void Renderer::bindTextures() {
  std::vector<int> textures;
  pageOfTexture_.assign(static_cast<std::size_t>(builtin_) + 1, -1);
  for (std::size_t i = 0; i < textures_.size(); ++i) {
    int t = textures_.texture(static_cast<int>(i));
    textures.push_back(t);
    if (static_cast<std::size_t>(t) >= pageOfTexture_.size())
      pageOfTexture_.resize(static_cast<std::size_t>(t) + 1, -1);
    pageOfTexture_[static_cast<std::size_t>(t)] = static_cast<int>(i);
  }
  overlay_.setAtlas(&atlas_, textures);
  drawList_.setAtlas(&atlas_, std::move(textures), builtin_);
  scene_.clear();
  next_.clear();
  scenePages_.clear();
  frames_ = 0;
  held_ = warmed_ = false;
}

void Renderer::keepOnly(const std::vector<int>& a, const std::vector<int>& b) {
  for (int i = 0; i < static_cast<int>(textures_.size()); ++i)
    if (std::find(a.begin(), a.end(), i) == a.end() && std::find(b.begin(), b.end(), i) == b.end())
      textures_.release(i);
}

void Renderer::enterScene(const std::string& scene) {
  scene_ = scene;
  if (next_ == scene_) next_.clear();
  scenePages_ = atlas_.scenePages(scene_);
  // What the scene left behind goes; the next scene's art, if one is being prepared, stays.
  keepOnly(scenePages_, next_.empty() ? std::vector<int>{} : atlas_.scenePages(next_));
}

void Renderer::prepare(std::string_view scene) {
  if (scene == next_ || scene == scene_) return;
  next_ = std::string(scene);
  std::vector<int> pages = atlas_.scenePages(next_);
  keepOnly(scenePages_, pages);
  for (int p : pages) wantPage(p);
}

void Renderer::wantPage(int page) {
  // On the page, what any scene may draw is decoded but waits off the GPU until drawn.
  if (textures_.fetching() && atlas_.grouped() && atlas_.isAlways(page))
    textures_.stage(page);
  else
    textures_.want(page);
}

bool Renderer::ready(std::string_view scene) const {
  for (int p : atlas_.scenePages(scene))
    if (!textures_.ready(p)) return false;
  return true;
}

void Renderer::loadSceneArt() {
  for (int p : scenePages_) textures_.want(p);
  for (int p : scenePages_) textures_.ensure(p);
}

bool Renderer::ensureDrawn(const QuadBatch& batch) {
  auto pageOf = [&](const QuadRun& run) {
    auto t = static_cast<std::size_t>(run.texture);
    return t < pageOfTexture_.size() ? pageOfTexture_[t] : -1;
  };
  // All of them start decoding side by side before the first is waited for.
  for (const QuadRun& run : batch.runs())
    if (int p = pageOf(run); p >= 0) textures_.want(p);
  bool all = true;
  for (const QuadRun& run : batch.runs())
    if (int p = pageOf(run); p >= 0) all = textures_.tryEnsure(p) && all;
  return all;
}

void Renderer::build(const Engine& engine, const AdsSdk* ads) {
  // A scene built at the end of the last step has not started yet: the frame
  // before it is shown once more, not the scene as authored (its curtain down,
  // every card locked).
  if (engine.awaitingStarts() && frames_ > 0) return;
  if (engine.sceneName() != scene_) enterScene(engine.sceneName());
  background_ = engine.background();
  engine.collectObjects(objects_);
  drawList_.build(objects_, world_);
  // What lies wholly beyond the frame (or, bleeding, beyond the screen) covers no
  // pixel: it is not drawn, and its art need not be loaded for it (a dialog
  // waiting off screen on the first frame).
  const auto hw = static_cast<float>(camera_.halfWidth()), hh = static_cast<float>(camera_.halfHeight());
  const auto sw = static_cast<float>(camera_.screenHalfWidth()),
             sh = static_cast<float>(camera_.screenHalfHeight());
  world_.dropQuads([hw, hh, sw, sh](const Vertex* c, bool bleed) {
    const float w = bleed ? sw : hw, h = bleed ? sh : hh;
    auto beyond = [&](auto side) { return side(c[0]) && side(c[1]) && side(c[2]) && side(c[3]); };
    return beyond([w](const Vertex& v) { return v.x >= w; }) ||
           beyond([w](const Vertex& v) { return v.x <= -w; }) ||
           beyond([h](const Vertex& v) { return v.y >= h; }) ||
           beyond([h](const Vertex& v) { return v.y <= -h; });
  });
  screen_.clear();
  if (ads) {
    int w = camera_.screenWidth(), h = camera_.screenHeight();
    if (ads->interstitialVisible())
      overlay_.interstitial(w, h, screen_);
    else if (ads->bannerVisible())
      overlay_.banner(w, h, screen_);
  }
  // The frame waits for the pages it draws (or, on the page, is held until they
  // arrive): no art is ever missing.
  bool drawn = true;
  for (const QuadBatch* b : {&world_, &screen_}) drawn = ensureDrawn(*b) && drawn;
  held_ = !drawn;
  // The rest of the scene's art loads after the first frame, off its path.
  if (frames_ > 0)
    for (int p : scenePages_) wantPage(p);
  // On the page what has arrived goes up at once: a held frame waits for it.
  if (frames_ > 0 || textures_.fetching()) textures_.pump();
  if (!held_) ++frames_;
  if (textures_.fetching() && !warmed_ && frames_ > 1 &&
      std::all_of(scenePages_.begin(), scenePages_.end(),
                  [&](int p) { return textures_.resident(p) || (atlas_.grouped() && atlas_.isAlways(p)); })) {
    warmed_ = true;
    textures_.warmRest();
  }
}

void Renderer::submit() {
  if (held_) return;
  int w = camera_.screenWidth(), h = camera_.screenHeight();
  gpu_.clear(w, h, static_cast<float>(background_.r), static_cast<float>(background_.g),
             static_cast<float>(background_.b));
  // The world over the whole screen, placed as the frame places it; all but
  // what bleeds is clipped to the frame.
  const Viewport f = camera_.viewport(), all{0, 0, w, h};
  Projection world{static_cast<float>(f.w / (camera_.halfWidth() * w)),
                   static_cast<float>(f.h / (camera_.halfHeight() * h)),
                   static_cast<float>((2.0 * f.x + f.w) / w - 1),
                   static_cast<float>((2.0 * f.y + f.h) / h - 1)};
  gpu_.draw(world_, all, world, f);
  Projection pixels{2.0f / static_cast<float>(w), -2.0f / static_cast<float>(h), -1, 1};
  gpu_.draw(screen_, all, pixels, all);
}

FrameStats Renderer::stats() const {
  return {world_.quads() + screen_.quads(), world_.runs().size() + screen_.runs().size()};
}

EarlyPages::EarlyPages(const std::string& dir, const std::string& scene) {
#if defined(__EMSCRIPTEN__)
  (void)dir;
  (void)scene;
  return;  // no threads on the page
#endif
  const Atlas& atlas = atlas_.emplace(Atlas::load(dir + "/atlas.json"));
  for (int p : atlas.scenePages(scene)) {
    if (atlas.grouped() && atlas.isAlways(p)) continue;  // what the code draws can wait
    AtlasPage page = atlas.pages()[static_cast<std::size_t>(p)];
    jobs_.emplace_back(p, std::async(std::launch::async, [dir, page] { return decodeAtlasPage(dir, page); }));
  }
}

EarlyPages::~EarlyPages() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [page, job] : jobs_)
    if (job.valid()) job.wait();
}

std::vector<int> EarlyPages::pages() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> pages;
  for (auto& [p, job] : jobs_)
    if (job.valid()) pages.push_back(p);
  return pages;
}

std::optional<Image> EarlyPages::take(int page) {
  std::future<Image> job;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [p, j] : jobs_)
      if (p == page && j.valid()) job = std::move(j);
  }
  if (!job.valid()) return std::nullopt;
  return job.get();
}

}  // namespace gloop
