#pragma once
// The texture atlas as the asset pipeline describes it in atlas.json:
//   {"pages": [{"file": "atlas.png", "w": W, "h": H}, ...],
//    "images": {"name": {"page": 0, "x": X, "y": Y, "w": W, "h": H, "units": [w, h]}}}
// x, y, w, h are pixels on the page with the origin at its top-left. Optional:
//    "scenes": {"scene": [pages]}, "always": [pages]
// the pages each scene shows and those any scene may; without them every page
// belongs to every scene. "premultiplied": true says the PNG pages hold
// premultiplied colour already (the page's, which the browser decodes as they are).
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace gloop {

// Where one image lies in the atlas: its page, its texture rectangle and its size in world units.
struct AtlasImage {
  int page = 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 is the image's top row
  Vec2 units{1, 1};
};

// One texture page of the atlas and its files.
struct AtlasPage {
  std::string file;
  int w = 0, h = 0;
  bool premultiplied = false;  // the file's colour is premultiplied already
  std::string s3tc = {};       // the same page as a DXT5 texture (the page's), if there is one
  std::string etc1 = {};       // the same page as ETC1 colour and alpha planes (the page's), if there is one
};

// The art's images packed onto pages (atlas.json), and which pages each scene shows.
class Atlas {
 public:
  // Throws std::runtime_error naming `source` and the faulty entry.
  static Atlas parse(std::string_view json, const std::string& source);
  // parse() of the file at `path`; throws naming it when it cannot be read.
  static Atlas load(const std::string& path);

  // Adds a page; its index is the count before.
  void addPage(AtlasPage p) { pages_.push_back(std::move(p)); }
  // Pixels on page `page` (which must exist already).
  void addImage(std::string name, int page, int x, int y, int w, int h, Vec2 units);

  // The image of that name, or null.
  const AtlasImage* find(std::string_view name) const {
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : &it->second;
  }
  // Every page, by index.
  const std::vector<AtlasPage>& pages() const { return pages_; }
  // The pages `scene` shows, "always" pages included (every page when the atlas is not grouped).
  std::vector<int> scenePages(std::string_view scene) const;
  // The pages a scene shows of its own.
  void setScenePages(std::string scene, std::vector<int> pages) {
    scenes_[std::move(scene)] = std::move(pages);
  }
  // Pages any scene may draw (ads, shared effects).
  void setAlwaysPages(std::vector<int> pages) { always_ = std::move(pages); }
  // Whether pages are listed per scene (else every scene shows every page).
  bool grouped() const { return !scenes_.empty(); }
  // Whether any scene may draw that page.
  bool isAlways(int page) const { return std::find(always_.begin(), always_.end(), page) != always_.end(); }
  // How many images the atlas holds.
  std::size_t imageCount() const { return images_.size(); }
  template <class F>
  void forEachImage(F&& f) const {
    for (const auto& [name, img] : images_) f(name, img);
  }

 private:
  std::vector<AtlasPage> pages_;
  std::map<std::string, AtlasImage, std::less<>> images_;
  std::map<std::string, std::vector<int>, std::less<>> scenes_;
  std::vector<int> always_;
};

}  // namespace gloop
