// gloop-manifest: writes manifest.json, what the engine checks a scene's art and
// sound references against:
//   {"images": {"name": {"units": [w, h]}}, "sounds": ["name", ...],
//    "classes": {"name": "voice", ...}}
//
//   gloop-manifest --atlas atlas.json --sounds NAMES.txt --audio DIR [--format wav|ogg] --out manifest.json
//
// NAMES.txt holds one sound a line: its name and, after a tab, its class
// (voice, effect, loop, music: what the mixer treats it as); each must have
// DIR/NAME.wav (or DIR/NAME.ogg with --format ogg, what the page ships).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    const std::size_t known = 4 + args.count("--format");
    if (argc % 2 != 1 || args.size() != known || !args.count("--atlas") || !args.count("--sounds") ||
        !args.count("--audio") || !args.count("--out")) {
      throw std::runtime_error(
          "usage: gloop-manifest --atlas FILE --sounds FILE --audio DIR [--format wav|ogg] --out FILE");
    }
    const std::string format = args.count("--format") ? args["--format"] : "wav";
    if (format != "wav" && format != "ogg") {
      throw std::runtime_error("--format " + format + ": the sounds are either wav or ogg");
    }
    const auto atlas = readJson(args["--atlas"]);
    nlohmann::json manifest;
    manifest["images"] = nlohmann::json::object();
    for (const auto& [name, image] : atlas.at("images").items()) {
      manifest["images"][name] = {{"units", image.at("units")}};
    }
    manifest["sounds"] = nlohmann::json::array();
    manifest["classes"] = nlohmann::json::object();
    std::ifstream names(args["--sounds"]);
    if (!names) throw std::runtime_error(args["--sounds"] + ": cannot open");
    std::string name;
    while (std::getline(names, name)) {
      if (name.empty()) continue;
      if (const auto tab = name.find('\t'); tab != std::string::npos) {
        manifest["classes"][name.substr(0, tab)] = name.substr(tab + 1);
        name.resize(tab);
      }
      const auto file = std::filesystem::path(args["--audio"]) / (name + "." + format);
      if (!std::filesystem::exists(file))
        throw std::runtime_error(file.string() + ": sound \"" + name + "\" was not made");
      manifest["sounds"].push_back(name);
    }
    const std::string out = args["--out"];
    {
      std::ofstream file(out + ".tmp");
      file << manifest.dump(1) << '\n';
      if (!file) throw std::runtime_error(out + ": cannot write");
    }
    std::filesystem::rename(out + ".tmp", out);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "gloop-manifest: error: " << e.what() << '\n';
    return 1;
  }
}
