#include "platform/render/renderer.h"

#include <functional>
#include <future>
#include <stdexcept>

#include "platform/ads/ads_sdk.h"
#include "platform/engine.h"
#include "platform/render/builtin_art.h"

namespace gloop {

Renderer::Renderer(Gpu& gpu)
    : gpu_(gpu), builtin_(gpu.createTexture(BuiltinArt::make())), overlay_(builtin_) {
  drawList_.setAtlas(&atlas_, {}, builtin_);
}

void Renderer::loadAtlas(const std::string& dir) {
  Atlas atlas = Atlas::load(dir + "/atlas.json");
  // Decoding a 4096-pixel page takes about half a second: on the desktop the
  // pages decode side by side (the page has no threads).
  std::vector<std::function<Image()>> jobs;
  for (const AtlasPage& p : atlas.pages()) {
    jobs.emplace_back([path = dir + "/" + p.file, p] {
      Image img = loadPremultipliedPng(path);
      if (img.w != p.w || img.h != p.h)
        throw std::runtime_error(path + ": " + std::to_string(img.w) + "x" + std::to_string(img.h) +
                                 " pixels, atlas.json says " + std::to_string(p.w) + "x" +
                                 std::to_string(p.h));
      return img;
    });
  }
  std::vector<Image> pages;
#if defined(__EMSCRIPTEN__)
  for (auto& job : jobs) pages.push_back(job());
#else
  std::vector<std::future<Image>> pending;
  for (auto& job : jobs) pending.push_back(std::async(std::launch::async, job));
  for (auto& f : pending) pages.push_back(f.get());
#endif
  setAtlas(std::move(atlas), pages);
}

void Renderer::setAtlas(Atlas atlas, const std::vector<Image>& pages) {
  atlas_ = std::move(atlas);
  std::vector<int> textures;
  for (const Image& img : pages) textures.push_back(gpu_.createTexture(img));
  overlay_.setAtlas(&atlas_, textures);
  drawList_.setAtlas(&atlas_, std::move(textures), builtin_);
}

void Renderer::build(const Engine& engine, const AdsSdk* ads) {
  background_ = engine.background();
  engine.collectObjects(objects_);
  drawList_.build(objects_, world_);
  screen_.clear();
  if (ads) {
    int w = camera_.screenWidth(), h = camera_.screenHeight();
    if (ads->interstitialVisible())
      overlay_.interstitial(w, h, screen_);
    else if (ads->bannerVisible())
      overlay_.banner(w, h, screen_);
  }
}

void Renderer::submit() {
  int w = camera_.screenWidth(), h = camera_.screenHeight();
  gpu_.clear(w, h, static_cast<float>(background_.r), static_cast<float>(background_.g),
             static_cast<float>(background_.b));
  Projection world{static_cast<float>(1 / camera_.halfWidth()), static_cast<float>(1 / camera_.halfHeight()),
                   0, 0};
  gpu_.draw(world_, camera_.viewport(), world);
  Projection pixels{2.0f / static_cast<float>(w), -2.0f / static_cast<float>(h), -1, 1};
  gpu_.draw(screen_, Viewport{0, 0, w, h}, pixels);
}

FrameStats Renderer::stats() const {
  return {world_.quads() + screen_.quads(), world_.runs().size() + screen_.runs().size()};
}

}  // namespace gloop
