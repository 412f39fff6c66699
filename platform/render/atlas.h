#pragma once
// The texture atlas as the asset pipeline describes it in atlas.json:
//   {"pages": [{"file": "atlas.png", "w": W, "h": H}, ...],
//    "images": {"name": {"page": 0, "x": X, "y": Y, "w": W, "h": H, "units": [w, h]}}}
// x, y, w, h are pixels on the page with the origin at its top-left.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace gloop {

struct AtlasImage {
  int page = 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v0 is the image's top row
  Vec2 units{1, 1};
};

struct AtlasPage {
  std::string file;
  int w = 0, h = 0;
};

class Atlas {
 public:
  // Throws std::runtime_error naming `source` and the faulty entry.
  static Atlas parse(std::string_view json, const std::string& source);
  static Atlas load(const std::string& path);

  void addPage(AtlasPage p) { pages_.push_back(std::move(p)); }
  // Pixels on page `page` (which must exist already).
  void addImage(std::string name, int page, int x, int y, int w, int h, Vec2 units);

  const AtlasImage* find(std::string_view name) const {
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : &it->second;
  }
  const std::vector<AtlasPage>& pages() const { return pages_; }
  std::size_t imageCount() const { return images_.size(); }

 private:
  std::vector<AtlasPage> pages_;
  std::map<std::string, AtlasImage, std::less<>> images_;
};

}  // namespace gloop
