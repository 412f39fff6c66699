#pragma once
// Packs rasterised art into atlas pages and describes them in atlas.json:
//   {"pixelsPerUnit": P, "padding": B,
//    "pages": [{"file": "atlas.png", "w": W, "h": H}, ...],
//    "images": {"name": {"page": 0, "x": X, "y": Y, "w": W, "h": H, "units": [w, h]}},
//    "scenes": {"scene": [pages]}, "always": [pages], "premultiplied": true}
// Images are packed by group, a group's pages holding nothing else, so that a
// scene's art can be loaded (and freed) without the rest: "scenes" lists the
// pages each scene shows, "always" those any scene may (art the code draws).
// x, y, w, h are the image's own pixels on its page (top-left origin), without
// the extruded border; units is its size in world units. An image of one value
// throughout (a flat tint) is a single texel (w = h = 1) with that value all
// around it, as far as a filtered sample reads, stretched over the same units.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace gloop::atlas {

struct AtlasInput {
  std::string name;
  std::filesystem::path png;
  double unitsWide = 0;
  double unitsHigh = 0;
  double scale = 1;        // this image's resolution relative to the atlas's (soft backgrounds need less)
  std::string group = {};  // images of one group share pages; groups are laid out in order of first use
};

struct AtlasOptions {
  double pixelsPerUnit = 100;  // of the PNGs, supersampling included
  int padding = 2;             // extruded border around every image
  int maxPageSize = 4096;
  std::filesystem::path outDir;
  // "png", or "lz4" (premultiplied RGBA in LZ4, see lz4_page.h): what the desktop decodes fastest.
  std::string pageFormat = "png";
  // PNG pages with premultiplied colour ("premultiplied": true in atlas.json).
  bool premultiplied = false;
  // Each page also as DXT5 (atlasN.dxt5, named by the page's "s3tc" in atlas.json).
  bool s3tc = false;
  // Each page also as ETC1 colour and alpha planes (atlasN.etc1, the page's "etc1").
  bool etc1 = false;
  // atlas.json without indentation (the page's: the game reads it before its first frame).
  bool compact = false;
  // The scenes that show each group's images; a group not named here (or with
  // no scenes) is needed always. Empty: no "scenes" in atlas.json, every page always.
  std::map<std::string, std::set<std::string>> groupScenes;
};

struct PageSize {
  int w = 0;
  int h = 0;
};

struct Placement {
  int page = 0;
  int x = 0;  // top-left of the padded rectangle
  int y = 0;
};

struct Layout {
  std::vector<PageSize> pages;
  std::vector<Placement> places;  // one per input rectangle, same order
};

// Places rectangles (padding included) on as few pages of at most maxPageSize
// as fit them, each page as small as it can be (sides in multiples of 32 px). Throws when one
// rectangle is larger than a page.
Layout layoutPages(const std::vector<PageSize>& rects, int maxPageSize);

// Reads the PNGs, writes atlas.png (atlas1.png, ... for further pages) and
// atlas.json to outDir and returns the JSON. Throws std::runtime_error naming
// the offending file or image.
nlohmann::json buildAtlas(const std::vector<AtlasInput>& inputs, const AtlasOptions& options);

std::string pageFileName(int page, const std::string& format = "png");

}  // namespace gloop::atlas
