// gloop-atlas: packs the rasterised art into atlas pages and atlas.json.
//
//   gloop-atlas --list FILE --out DIR [--ppu 100] [--scale 1] [--padding 2] [--max-page 4096]
//               [--scenes DIR] [--format png|lz4] [--premultiplied] [--s3tc] [--etc1]
//               [--compact]
//
// With --scenes (the authored scenes and their build.json), the art is grouped
// by the scenes that show it and by its folder, each group on pages of its own,
// the first scene's groups first; art no scene names (what the code draws, what
// the process scene keeps) is needed always.
//
// --premultiplied writes PNG pages with their colour premultiplied (the page's:
// the browser uploads them as they are, with nothing to convert). --s3tc writes
// each page as DXT5 too, for browsers with compressed textures; --etc1 as ETC1
// colour and alpha planes, for the phones that have only those. --compact writes
// atlas.json without indentation, half the bytes to read.
//
// Each line of the list is NAME<TAB>PNG<TAB>SVG: the image's name, its raster
// (made at ppu x scale pixels per world unit) and the SVG it came from, whose
// declared size in px gives the image's size in world units (ppu px = 1 unit).
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/atlas/atlas_packer.h"
#include "tools/atlas/svg_size.h"

namespace {

using gloop::atlas::AtlasInput;

struct Args {
  std::string list;
  std::string out;
  double ppu = 100;
  double scale = 1;
  int padding = 2;
  int maxPage = 4096;
  std::string scenes;
  std::string format = "png";
  bool premultiplied = false;
  bool s3tc = false;
  bool etc1 = false;
  bool compact = false;
};

template <typename T>
T number(const std::string& flag, const std::string& text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < T{0}) {
    throw std::runtime_error(flag + ": \"" + text + "\" is not a valid number");
  }
  return value;
}

Args parseArgs(int argc, char** argv) {
  Args args;
  std::map<std::string, std::string> values;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (flag == "--premultiplied" || flag == "--s3tc" || flag == "--etc1" || flag == "--compact") {
      (flag == "--s3tc"      ? args.s3tc
       : flag == "--etc1"    ? args.etc1
       : flag == "--compact" ? args.compact
                             : args.premultiplied) = true;
      continue;
    }
    if (flag != "--list" && flag != "--out" && flag != "--ppu" && flag != "--scale" && flag != "--padding" &&
        flag != "--max-page" && flag != "--scenes" && flag != "--format") {
      throw std::runtime_error("unknown argument \"" + flag + "\"");
    }
    if (i + 1 >= argc) throw std::runtime_error(flag + " needs a value");
    values[flag] = argv[++i];
  }
  if (!values.count("--list") || !values.count("--out"))
    throw std::runtime_error("--list and --out are required");
  args.list = values["--list"];
  args.out = values["--out"];
  if (values.count("--ppu")) args.ppu = number<double>("--ppu", values["--ppu"]);
  if (values.count("--scale")) args.scale = number<double>("--scale", values["--scale"]);
  if (values.count("--padding")) args.padding = number<int>("--padding", values["--padding"]);
  if (values.count("--max-page")) args.maxPage = number<int>("--max-page", values["--max-page"]);
  if (values.count("--scenes")) args.scenes = values["--scenes"];
  if (values.count("--format")) args.format = values["--format"];
  if (args.ppu <= 0 || args.scale <= 0) throw std::runtime_error("--ppu and --scale must be above zero");
  return args;
}

std::vector<AtlasInput> readList(const Args& args) {
  std::ifstream in(args.list);
  if (!in) throw std::runtime_error(args.list + ": cannot open image list");
  std::vector<AtlasInput> inputs;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const auto tab1 = line.find('\t');
    const auto tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) {
      throw std::runtime_error(args.list + ":" + std::to_string(number) + ": expected NAME<TAB>PNG<TAB>SVG");
    }
    // An optional fourth column gives the zoom this image was rasterised at.
    const auto tab3 = line.find('\t', tab2 + 1);
    const std::string svg =
        line.substr(tab2 + 1, tab3 == std::string::npos ? std::string::npos : tab3 - tab2 - 1);
    double scale = 1;
    if (tab3 != std::string::npos) {
      scale = std::strtod(line.c_str() + tab3 + 1, nullptr) / args.scale;
      if (scale <= 0)
        throw std::runtime_error(args.list + ":" + std::to_string(number) + ": bad image scale");
    }
    const auto size = gloop::atlas::readSvgSize(svg);
    inputs.push_back({line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), size.width / args.ppu,
                      size.height / args.ppu, scale,
                      std::filesystem::path(svg).parent_path().filename().string()});
  }
  return inputs;
}

nlohmann::json readScene(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  try {
    return nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(file.string() + ": not JSON: " + e.what());
  }
}

void collectStrings(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_string()) out.insert(j.get<std::string>());
  if (j.is_object())
    for (const auto& [key, value] : j.items()) {
      out.insert(key);
      collectStrings(value, out);
    }
  if (j.is_array())
    for (const auto& value : j) collectStrings(value, out);
}

// Regroups the inputs by the scenes that name each image and sorts them so the
// earliest scene's groups come first. Returns each group's scenes.
std::map<std::string, std::set<std::string>> groupByScene(std::vector<AtlasInput>& inputs,
                                                          const std::filesystem::path& dir) {
  const nlohmann::json build = readScene(dir / "build.json");
  if (!build.is_array())
    throw std::runtime_error((dir / "build.json").string() + ": must be a list of scenes");
  std::map<std::string, int> rank;
  for (std::size_t i = 0; i < build.size(); ++i)
    if (build[i].is_string()) rank.emplace(build[i].get<std::string>(), static_cast<int>(i));
  std::map<std::string, std::set<std::string>> usedBy;  // image -> scenes
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const auto& path = entry.path();
    const std::string scene = path.stem().string();
    if (path.extension() != ".json" || scene == "build") continue;
    std::set<std::string> strings;
    collectStrings(readScene(path), strings);
    for (const auto& in : inputs)
      if (strings.count(in.name)) usedBy[in.name].insert(scene);
  }
  std::map<std::string, std::set<std::string>> groupScenes;
  std::map<std::string, int> groupRank;
  for (auto& in : inputs) {
    std::set<std::string> scenes = usedBy[in.name];
    // What the process scene keeps lives for the whole run.
    if (scenes.count("process")) scenes.clear();
    std::string group = in.group;
    int r = -1;
    for (const auto& scene : scenes) {
      group += (group.size() == in.group.size() ? "@" : "+") + scene;
      auto it = rank.find(scene);
      int sceneRank = it == rank.end() ? static_cast<int>(rank.size()) : it->second;
      r = r < 0 ? sceneRank : std::min(r, sceneRank);
    }
    in.group = scenes.empty() ? "always:" + in.group : group;
    groupScenes[in.group] = scenes;
    groupRank[in.group] = r;
  }
  std::stable_sort(inputs.begin(), inputs.end(), [&](const AtlasInput& a, const AtlasInput& b) {
    int ra = groupRank[a.group], rb = groupRank[b.group];
    return ra != rb ? ra < rb : a.group < b.group;
  });
  return groupScenes;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Args args = parseArgs(argc, argv);
    auto inputs = readList(args);
    gloop::atlas::AtlasOptions options;
    if (!args.scenes.empty()) {
      options.groupScenes = groupByScene(inputs, args.scenes);
    } else {
      for (auto& in : inputs) in.group.clear();
    }
    options.pixelsPerUnit = args.ppu * args.scale;
    options.padding = args.padding;
    options.maxPageSize = args.maxPage;
    options.outDir = args.out;
    options.pageFormat = args.format;
    options.premultiplied = args.premultiplied;
    options.s3tc = args.s3tc;
    options.etc1 = args.etc1;
    options.compact = args.compact;
    const auto json = gloop::atlas::buildAtlas(inputs, options);
    std::cout << "gloop-atlas: " << inputs.size() << " images on " << json["pages"].size() << " page(s)\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "gloop-atlas: error: " << e.what() << '\n';
    return 1;
  }
}
