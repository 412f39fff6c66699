#include "platform/scene_library.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/whole_file.h"

namespace gloop {

namespace {
std::string readFile(const std::filesystem::path& p) {
  auto text = readWholeFile(p);
  if (!text) throw std::runtime_error(p.string() + ": cannot be read");
  return std::move(*text);
}
}  // namespace

SceneLibrary SceneLibrary::fromFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  SceneLibrary lib;
  fs::path build = fs::path(folder) / "build.json";
  nlohmann::json list;
  try {
    list = nlohmann::json::parse(readFile(build), nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(build.string() + ": not valid JSON: " + e.what());
  }
  if (!list.is_array() || list.empty())
    throw std::runtime_error(build.string() + ": must be a non-empty list of scene names");
  for (const auto& n : list) {
    if (!n.is_string()) throw std::runtime_error(build.string() + ": every entry must be a scene name");
    lib.build_.push_back(n.get<std::string>());
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".json" || entry.path().filename() == "build.json") continue;
    std::string name = entry.path().stem().string();
    lib.add(name, readFile(entry.path()), entry.path().string());
  }
  for (const auto& n : lib.build_)
    if (!lib.has(n))
      throw std::runtime_error(build.string() + ": lists \"" + n + "\" but " + n + ".json is missing");
  return lib;
}

void SceneLibrary::add(std::string name, std::string text, std::string source) {
  scenes_[std::move(name)] = {std::move(text), std::move(source)};
}

std::optional<std::string> SceneLibrary::nameAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= build_.size()) return std::nullopt;
  return build_[static_cast<size_t>(index)];
}

const std::string* SceneLibrary::text(std::string_view name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : &it->second.text;
}

std::string SceneLibrary::source(std::string_view name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? std::string(name) : it->second.source;
}

}  // namespace gloop
