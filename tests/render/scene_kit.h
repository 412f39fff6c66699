#pragma once
// A tiny atlas in memory and helpers to put sprites on an engine's objects,
// for the renderer's tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/parts.h"
#include "platform/render/atlas.h"
#include "platform/render/image.h"
#include "tests/support/engine_fixture.h"

namespace gloop::testing {

// One 32x16 page like the pipeline's, each image with a 1 pixel extruded border:
// "white" at (1,1,8,8) and "split" at (12,1,8,8) whose left half is red and
// right half blue. The rest of the page is clear.
struct TinyAtlas {
  Atlas atlas;
  std::vector<Image> pages;
  TinyAtlas() {
    atlas.addPage({"page.png", 32, 16});
    atlas.addImage("white", 0, 1, 1, 8, 8, {1, 1});
    atlas.addImage("split", 0, 12, 1, 8, 8, {1, 1});
    Image img;
    img.w = 32;
    img.h = 16;
    img.rgba.assign(32 * 16 * 4, 0);
    auto fill = [&](int x0, int x1, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
      for (int y = 0; y < 10; ++y)
        for (int x = x0; x < x1; ++x) {
          std::uint8_t* p = &img.rgba[static_cast<std::size_t>(y * 32 + x) * 4];
          p[0] = r;
          p[1] = g;
          p[2] = b;
          p[3] = 255;
        }
    };
    fill(0, 10, 255, 255, 255);
    fill(11, 16, 255, 0, 0);
    fill(16, 21, 0, 0, 255);
    pages.push_back(img);
  }
};

inline Sprite& addSprite(GameObject& o, const std::string& image, Color c, int order, Vec2 size = {1, 1}) {
  auto* s = o.add<Sprite>();
  s->image = image;
  s->color = c;
  s->order = order;
  s->size = size;
  return *s;
}

}  // namespace gloop::testing
