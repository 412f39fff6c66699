#include "platform/scene_library.h"

#include <dirent.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/whole_file.h"

namespace gloop {

namespace {
std::string readFile(const std::string& p) {
  auto text = readWholeFile(p);
  if (!text) throw std::runtime_error(p + ": cannot be read");
  return std::move(*text);
}

// `folder`/`name`, as a path joins them.
std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// NAME of NAME.json; not a dot-file's whole name (".json" has no stem).
bool sceneFile(const std::string& file, std::string& name) {
  const auto dot = file.rfind('.');
  if (dot == std::string::npos || dot == 0 || file.compare(dot, std::string::npos, ".json") != 0)
    return false;
  name = file.substr(0, dot);
  return true;
}
}  // namespace

SceneLibrary SceneLibrary::fromFolder(const std::string& folder) {
  SceneLibrary lib;
  const std::string build = join(folder, "build.json");
  nlohmann::json list;
  try {
    list = nlohmann::json::parse(readFile(build), nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(build + ": not valid JSON: " + e.what());
  }
  if (!list.is_array() || list.empty())
    throw std::runtime_error(build + ": must be a non-empty list of scene names");
  for (const auto& n : list) {
    if (!n.is_string()) throw std::runtime_error(build + ": every entry must be a scene name");
    lib.build_.push_back(n.get<std::string>());
  }
  // The folder's listing as it is: std::filesystem's paths cost the page's start more than the reads.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
  if (!dir) throw std::runtime_error(folder + ": cannot be listed");
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string file = entry->d_name, name;
    if (file == "build.json" || !sceneFile(file, name)) continue;
    std::string path = join(folder, file);
    lib.add(std::move(name), readFile(path), path);
  }
  for (const auto& n : lib.build_)
    if (!lib.has(n)) throw std::runtime_error(build + ": lists \"" + n + "\" but " + n + ".json is missing");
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
