#include "tools/atlas/atlas_packer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <set>
#include <stdexcept>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include "tools/atlas/dxt_page.h"
#include "tools/atlas/etc_page.h"
#include "tools/atlas/lz4_page.h"
#include "tools/atlas/rgba_image.h"

namespace gloop::atlas {
namespace {

// Candidate page sizes, smallest first: multiples of 32 px up to the largest
// page, no longer than four times their width. GL ES 2 and WebGL 1 take any
// size without mipmaps or wrapping, so no page is rounded up to a power of two.
std::vector<PageSize> pageCandidates(int maxPageSize) {
  std::vector<int> sides;
  for (int s = 32; s < maxPageSize; s += 32) sides.push_back(s);
  sides.push_back(maxPageSize);
  std::vector<PageSize> sizes;
  for (int w : sides)
    for (int h : sides)
      if (w <= 4 * h && h <= 4 * w) sizes.push_back({w, h});
  std::stable_sort(sizes.begin(), sizes.end(), [](PageSize a, PageSize b) {
    long aa = long{a.w} * a.h, ba = long{b.w} * b.h;
    return aa != ba ? aa < ba : std::abs(a.w - a.h) < std::abs(b.w - b.h);
  });
  return sizes;
}

// Packs `which` rectangles into one page; returns the ones that did not fit.
std::vector<std::size_t> packInto(PageSize page, const std::vector<PageSize>& rects,
                                  const std::vector<std::size_t>& which, std::vector<Placement>& places,
                                  int pageIndex) {
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(page.w));
  stbrp_context context;
  stbrp_init_target(&context, page.w, page.h, nodes.data(), page.w);
  std::vector<stbrp_rect> packed(which.size());
  for (std::size_t i = 0; i < which.size(); ++i) {
    packed[i] = {};
    packed[i].id = static_cast<int>(which[i]);
    packed[i].w = rects[which[i]].w;
    packed[i].h = rects[which[i]].h;
  }
  stbrp_pack_rects(&context, packed.data(), static_cast<int>(packed.size()));
  std::vector<std::size_t> left;
  for (const auto& r : packed) {
    if (r.was_packed) {
      places[static_cast<std::size_t>(r.id)] = {pageIndex, r.x, r.y};
    } else {
      left.push_back(static_cast<std::size_t>(r.id));
    }
  }
  std::sort(left.begin(), left.end());
  return left;
}

bool isFlat(const RgbaImage& image) {
  const auto& px = image.pixels;
  for (std::size_t i = 4; i < px.size(); i += 4)
    if (!std::equal(px.begin(), px.begin() + 4, px.begin() + static_cast<std::ptrdiff_t>(i))) return false;
  return !px.empty();
}

}  // namespace

std::string pageFileName(int page, const std::string& format) {
  return (page == 0 ? "atlas" : "atlas" + std::to_string(page)) + "." + format;
}

Layout layoutPages(const std::vector<PageSize>& rects, int maxPageSize) {
  for (const auto& r : rects) {
    if (r.w > maxPageSize || r.h > maxPageSize) {
      throw std::runtime_error("an image of " + std::to_string(r.w) + "x" + std::to_string(r.h) +
                               " px (padding included) does not fit a " + std::to_string(maxPageSize) +
                               " px atlas page");
    }
  }
  Layout layout;
  layout.places.resize(rects.size());
  std::vector<std::size_t> remaining(rects.size());
  std::iota(remaining.begin(), remaining.end(), 0);
  const auto candidates = pageCandidates(maxPageSize);
  while (!remaining.empty()) {
    const int pageIndex = static_cast<int>(layout.pages.size());
    long area = 0;
    int widest = 0, tallest = 0;
    for (auto i : remaining) {
      area += long{rects[i].w} * rects[i].h;
      widest = std::max(widest, rects[i].w);
      tallest = std::max(tallest, rects[i].h);
    }
    bool placedAll = false;
    for (const auto& page : candidates) {
      if (long{page.w} * page.h < area || page.w < widest || page.h < tallest) continue;
      if (packInto(page, rects, remaining, layout.places, pageIndex).empty()) {
        layout.pages.push_back(page);
        remaining.clear();
        placedAll = true;
        break;
      }
    }
    if (placedAll) break;
    // Not everything fits one page: fill a full-size one and go on.
    const PageSize full{maxPageSize, maxPageSize};
    remaining = packInto(full, rects, remaining, layout.places, pageIndex);
    layout.pages.push_back(full);
  }
  return layout;
}

nlohmann::json buildAtlas(const std::vector<AtlasInput>& inputs, const AtlasOptions& options) {
  if (options.pageFormat != "png" && options.pageFormat != "lz4")
    throw std::runtime_error("page format \"" + options.pageFormat + "\": either png or lz4");
  std::set<std::string> names;
  for (const auto& in : inputs) {
    if (!names.insert(in.name).second) {
      throw std::runtime_error(in.png.string() + ": image name \"" + in.name + "\" is used twice");
    }
  }

  std::vector<RgbaImage> images;
  std::vector<PageSize> rects;
  std::vector<int> insets(inputs.size(), -1);  // of a flat image's texel in its block; -1: not flat
  images.reserve(inputs.size());
  for (const auto& in : inputs) {
    RgbaImage image = readPng(in.png);
    // The PNG must be the art at the atlas's resolution; a mismatch means the
    // rasteriser and the packer were given different scales.
    const double expectW = in.unitsWide * options.pixelsPerUnit * in.scale;
    const double expectH = in.unitsHigh * options.pixelsPerUnit * in.scale;
    if (std::abs(image.width - expectW) > 1.5 || std::abs(image.height - expectH) > 1.5) {
      throw std::runtime_error(in.png.string() + ": is " + std::to_string(image.width) + "x" +
                               std::to_string(image.height) + " px but \"" + in.name + "\" should be about " +
                               std::to_string(std::lround(expectW)) + "x" +
                               std::to_string(std::lround(expectH)));
    }
    bleedColour(image);
    if (isFlat(image)) {
      // One value in every pixel (a tint): one texel of it, stretched over the same
      // units, draws exactly what the whole raster would, so long as every texel a
      // filtered sample reads holds that value too: the texel's neighbours, and on
      // block-compressed pages the whole 4x4 blocks those lie in. Where the padding
      // does not reach that far, the block itself is larger around the texel.
      const int reach = options.s3tc || options.etc1 ? 4 : 1;
      const int inset = std::max(0, reach - options.padding);
      RgbaImage block(2 * inset + 1, 2 * inset + 1);
      for (std::size_t k = 0; k < block.pixels.size(); k += 4)
        std::copy(image.pixels.begin(), image.pixels.begin() + 4,
                  block.pixels.begin() + static_cast<std::ptrdiff_t>(k));
      image = std::move(block);
      insets[images.size()] = inset;
    }
    rects.push_back({image.width + 2 * options.padding, image.height + 2 * options.padding});
    images.push_back(std::move(image));
  }

  // Each group on pages of its own, groups in order of first use.
  std::vector<std::string> groups;
  for (const auto& in : inputs)
    if (std::find(groups.begin(), groups.end(), in.group) == groups.end()) groups.push_back(in.group);
  Layout layout;
  layout.places.resize(inputs.size());
  std::vector<std::string> pageGroup;
  for (const auto& group : groups) {
    std::vector<std::size_t> members;
    std::vector<PageSize> groupRects;
    for (std::size_t i = 0; i < inputs.size(); ++i)
      if (inputs[i].group == group) {
        members.push_back(i);
        groupRects.push_back(rects[i]);
      }
    const Layout part = layoutPages(groupRects, options.maxPageSize);
    const int first = static_cast<int>(layout.pages.size());
    for (std::size_t k = 0; k < members.size(); ++k) {
      Placement p = part.places[k];
      p.page += first;
      layout.places[members[k]] = p;
    }
    for (const auto& page : part.pages) {
      layout.pages.push_back(page);
      pageGroup.push_back(group);
    }
  }
  std::filesystem::create_directories(options.outDir);

  nlohmann::json json;
  json["pixelsPerUnit"] = options.pixelsPerUnit;
  json["padding"] = options.padding;
  if (options.premultiplied && options.pageFormat == "png") json["premultiplied"] = true;
  json["pages"] = nlohmann::json::array();
  json["images"] = nlohmann::json::object();
  std::vector<RgbaImage> pages;
  for (const auto& size : layout.pages) pages.emplace_back(size.w, size.h);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const Placement& p = layout.places[i];
    const int x = p.x + options.padding, y = p.y + options.padding;
    blitExtruded(images[i], pages[static_cast<std::size_t>(p.page)], x, y, options.padding);
    const int inset = std::max(0, insets[i]);
    const bool flat = insets[i] >= 0;
    json["images"][inputs[i].name] = {{"page", p.page},
                                      {"x", x + inset},
                                      {"y", y + inset},
                                      {"w", flat ? 1 : images[i].width},
                                      {"h", flat ? 1 : images[i].height},
                                      {"units", {inputs[i].unitsWide, inputs[i].unitsHigh}}};
  }
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const std::string file = pageFileName(static_cast<int>(k), options.pageFormat);
    if (options.pageFormat == "lz4")
      writeLz4Page(options.outDir / file, pages[k]);
    else if (options.premultiplied)
      writePng(options.outDir / file, premultiplied(pages[k]));
    else
      writePng(options.outDir / file, pages[k]);
    json["pages"].push_back({{"file", file}, {"w", pages[k].width}, {"h", pages[k].height}});
    if (options.s3tc) {
      const std::string dxt = pageFileName(static_cast<int>(k), "dxt5");
      writeDxt5Page(options.outDir / dxt, pages[k]);
      json["pages"].back()["s3tc"] = dxt;
    }
    if (options.etc1) {
      const std::string etc = pageFileName(static_cast<int>(k), "etc1");
      writeEtc1Page(options.outDir / etc, pages[k]);
      json["pages"].back()["etc1"] = etc;
    }
    if (!pageGroup[k].empty()) json["pages"].back()["group"] = pageGroup[k];
  }
  if (!options.groupScenes.empty()) {
    json["scenes"] = nlohmann::json::object();
    json["always"] = nlohmann::json::array();
    for (std::size_t k = 0; k < pages.size(); ++k) {
      auto it = options.groupScenes.find(pageGroup[k]);
      if (it == options.groupScenes.end() || it->second.empty()) {
        json["always"].push_back(k);
        continue;
      }
      for (const auto& scene : it->second) {
        if (!json["scenes"].contains(scene)) json["scenes"][scene] = nlohmann::json::array();
        json["scenes"][scene].push_back(k);
      }
    }
  }
  // Pages left from an earlier, larger atlas, or in the other format, would be
  // loaded by nobody but would still be shipped.
  for (const std::string format : {"png", "lz4", "dxt5", "etc1"})
    for (int k = format == options.pageFormat || (format == "dxt5" && options.s3tc) ||
                         (format == "etc1" && options.etc1)
                     ? static_cast<int>(pages.size())
                     : 0;
         std::filesystem::exists(options.outDir / pageFileName(k, format)); ++k)
      std::filesystem::remove(options.outDir / pageFileName(k, format));

  const auto target = options.outDir / "atlas.json";
  const auto temp = options.outDir / "atlas.json.tmp";
  {
    std::ofstream out(temp);
    out << json.dump(options.compact ? -1 : 1) << '\n';
    if (!out) throw std::runtime_error(temp.string() + ": cannot write");
  }
  std::filesystem::rename(temp, target);
  return json;
}

}  // namespace gloop::atlas
