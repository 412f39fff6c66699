#include "platform/settings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/whole_file.h"

namespace gloop {

using nlohmann::json;

Settings Settings::parse(std::string_view text, std::string_view source) {
  const std::string where(source);
  json doc;
  try {
    doc = json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    throw std::runtime_error(where + ": not valid JSON: " + e.what());
  }
  if (!doc.is_object()) throw std::runtime_error(where + ": settings must be a JSON object");

  Settings s;
  for (auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      s.texts_[key] = value.get<std::string>();
      continue;
    }
    if (value.is_array()) {
      std::vector<std::string> items;
      for (const auto& item : value) {
        if (!item.is_string()) throw std::runtime_error(where + ": \"" + key + "\" must be a list of texts");
        items.push_back(item.get<std::string>());
      }
      s.lists_[key] = std::move(items);
      continue;
    }
    throw std::runtime_error(where + ": \"" + key + "\" must be a text or a list of texts");
  }
  return s;
}

Settings Settings::load(const std::string& path) {
  auto text = readWholeFile(path);
  if (!text) throw std::runtime_error(path + ": cannot open the settings file");
  return parse(*text, path);
}

std::string Settings::text(std::string_view key, std::string_view fallback) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? std::string(fallback) : it->second;
}

std::vector<std::string> Settings::list(std::string_view key) const {
  auto it = lists_.find(key);
  return it == lists_.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace gloop
