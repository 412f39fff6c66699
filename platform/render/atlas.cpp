#include "platform/render/atlas.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/whole_file.h"

namespace gloop {

namespace {
int intField(const nlohmann::json& j, const char* key, const std::string& where) {
  const bool ok = j.contains(key) && (j[key].is_number_unsigned()  ? j[key].get<std::uint64_t>() <= INT_MAX
                                      : j[key].is_number_integer() ? j[key].get<std::int64_t>() >= INT_MIN &&
                                                                         j[key].get<std::int64_t>() <= INT_MAX
                                                                   : false);
  if (!ok) throw std::runtime_error(where + ": \"" + key + "\" must be an integer that fits in an int");
  return j[key].get<int>();
}
}  // namespace

void Atlas::addImage(std::string name, int page, int x, int y, int w, int h, Vec2 units) {
  const AtlasPage& p = pages_.at(static_cast<std::size_t>(page));
  AtlasImage img;
  img.page = page;
  img.u0 = static_cast<float>(x) / static_cast<float>(p.w);
  img.v0 = static_cast<float>(y) / static_cast<float>(p.h);
  img.u1 = static_cast<float>(x + w) / static_cast<float>(p.w);
  img.v1 = static_cast<float>(y + h) / static_cast<float>(p.h);
  img.units = units;
  images_[std::move(name)] = img;
}

Atlas Atlas::parse(std::string_view text, const std::string& source) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(source + ": not JSON: " + e.what());
  }
  if (!doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array() || !doc.contains("images") ||
      !doc["images"].is_object())
    throw std::runtime_error(source + ": needs \"pages\" (a list) and \"images\" (an object)");
  Atlas atlas;
  if (doc.contains("pixelsPerUnit") && !doc["pixelsPerUnit"].is_number())
    throw std::runtime_error(source + ": \"pixelsPerUnit\" must be a number");
  double ppu = doc.value("pixelsPerUnit", 100.0);
  if (!(ppu > 0)) throw std::runtime_error(source + ": \"pixelsPerUnit\" must be positive");
  if (doc.contains("premultiplied") && !doc["premultiplied"].is_boolean())
    throw std::runtime_error(source + ": \"premultiplied\" must be true or false");
  const bool premultiplied = doc.value("premultiplied", false);
  for (std::size_t i = 0; i < doc["pages"].size(); ++i) {
    const auto& p = doc["pages"][i];
    std::string where = source + ": page " + std::to_string(i);
    if (!p.is_object() || !p.contains("file") || !p["file"].is_string())
      throw std::runtime_error(where + ": \"file\" must be a text");
    AtlasPage page{p["file"].get<std::string>(),
                   intField(p, "w", where),
                   intField(p, "h", where),
                   premultiplied,
                   "",
                   ""};
    for (auto [key, twin] : {std::pair{"s3tc", &page.s3tc}, std::pair{"etc1", &page.etc1}})
      if (p.contains(key)) {
        if (!p[key].is_string() || p[key].get<std::string>().empty())
          throw std::runtime_error(where + ": \"" + key + "\" must be a file name");
        *twin = p[key].get<std::string>();
      }
    if (page.w <= 0 || page.h <= 0) throw std::runtime_error(where + ": size must be positive");
    // Page files sit beside atlas.json; a name that could leave that folder is refused.
    auto badName = [](const std::string& f) {
      return f.find('/') != std::string::npos || f.find('\\') != std::string::npos || f[0] == '.';
    };
    if (page.file.empty() || badName(page.file))
      throw std::runtime_error(where + ": bad file name \"" + page.file + "\"");
    for (const std::string* twin : {&page.s3tc, &page.etc1})
      if (!twin->empty() && badName(*twin))
        throw std::runtime_error(where + ": bad file name \"" + *twin + "\"");
    atlas.addPage(std::move(page));
  }
  for (const auto& [name, img] : doc["images"].items()) {
    std::string where = source + ": image \"" + name + "\"";
    if (!img.is_object()) throw std::runtime_error(where + ": must be an object");
    int page = intField(img, "page", where);
    int x = intField(img, "x", where), y = intField(img, "y", where);
    int w = intField(img, "w", where), h = intField(img, "h", where);
    if (page < 0 || page >= static_cast<int>(atlas.pages().size()))
      throw std::runtime_error(where + ": no page " + std::to_string(page));
    const AtlasPage& p = atlas.pages()[static_cast<std::size_t>(page)];
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || w > p.w - x || h > p.h - y)
      throw std::runtime_error(where + ": rectangle lies outside its page");
    Vec2 units{w / ppu, h / ppu};
    if (img.contains("units")) {
      const auto& u = img["units"];
      if (!u.is_array() || u.size() != 2 || !u[0].is_number() || !u[1].is_number())
        throw std::runtime_error(where + ": \"units\" must be [w, h]");
      units = {u[0].get<double>(), u[1].get<double>()};
    }
    atlas.addImage(name, page, x, y, w, h, units);
  }
  auto pageList = [&](const nlohmann::json& list, const std::string& where) {
    if (!list.is_array()) throw std::runtime_error(where + ": must be a list of pages");
    std::vector<int> out;
    for (const auto& p : list) {
      if (!p.is_number_integer() || p.get<long long>() < 0 ||
          p.get<long long>() >= static_cast<long long>(atlas.pages().size()))
        throw std::runtime_error(where + ": " + p.dump() + " is not a page");
      out.push_back(p.get<int>());
    }
    return out;
  };
  if (doc.contains("scenes")) {
    if (!doc["scenes"].is_object()) throw std::runtime_error(source + ": \"scenes\" must be an object");
    for (const auto& [scene, list] : doc["scenes"].items())
      atlas.setScenePages(scene, pageList(list, source + ": scene \"" + scene + "\""));
  }
  if (doc.contains("always")) atlas.setAlwaysPages(pageList(doc["always"], source + ": \"always\""));
  return atlas;
}

std::vector<int> Atlas::scenePages(std::string_view scene) const {
  std::vector<int> out;
  if (!grouped()) {
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) out.push_back(i);
    return out;
  }
  out = always_;
  if (auto it = scenes_.find(scene); it != scenes_.end())
    out.insert(out.end(), it->second.begin(), it->second.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

Atlas Atlas::load(const std::string& path) {
  auto text = readWholeFile(path);
  if (!text) throw std::runtime_error("cannot read the atlas " + path);
  return parse(*text, path);
}

}  // namespace gloop
