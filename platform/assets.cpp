#include "platform/assets.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/whole_file.h"

namespace gloop {

std::optional<Vec2> AssetCatalog::imageSize(std::string_view n) const {
  auto it = images_.find(n);
  if (it == images_.end()) return std::nullopt;
  return it->second;
}

std::string AssetCatalog::soundClass(std::string_view n) const {
  auto it = classes_.find(n);
  return it == classes_.end() ? std::string() : it->second;
}

AssetCatalog AssetCatalog::load(const std::string& path) {
  auto text = readWholeFile(path);
  if (!text) throw std::runtime_error(path + ": asset manifest cannot be read (were the assets built?)");
  return parse(*text, path);
}

AssetCatalog AssetCatalog::parse(std::string_view text, const std::string& path) {
  AssetCatalog cat;
  try {
    auto j = nlohmann::json::parse(text);
    auto units = [](const nlohmann::json& v) -> Vec2 {
      const nlohmann::json& u = v.is_object() && v.contains("units") ? v["units"] : v;
      if (u.is_array() && u.size() == 2) return {u[0].get<double>(), u[1].get<double>()};
      return {1, 1};
    };
    const auto& images = j.at("images");
    if (images.is_object()) {
      for (auto& [name, v] : images.items()) cat.addImage(name, units(v));
    } else {
      for (const auto& v : images) {
        if (v.is_string())
          cat.addImage(v.get<std::string>(), {1, 1});
        else
          cat.addImage(v.at("name").get<std::string>(), units(v));
      }
    }
    const auto& sounds = j.at("sounds");
    if (sounds.is_object()) {
      for (auto& [name, v] : sounds.items()) cat.addSound(name);
    } else {
      for (const auto& v : sounds)
        cat.addSound(v.is_string() ? v.get<std::string>() : v.at("name").get<std::string>());
    }
    if (j.contains("classes"))
      for (auto& [name, v] : j["classes"].items()) cat.setSoundClass(name, v.get<std::string>());
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": asset manifest is malformed: " + e.what());
  }
  return cat;
}

}  // namespace gloop
