// gloop-atlas: packs the rasterised art into atlas pages and atlas.json.
//
//   gloop-atlas --list FILE --out DIR [--ppu 100] [--scale 1] [--padding 2] [--max-page 4096]
//
// Each line of the list is NAME<TAB>PNG<TAB>SVG: the image's name, its raster
// (made at ppu x scale pixels per world unit) and the SVG it came from, whose
// declared size in px gives the image's size in world units (ppu px = 1 unit).
#include <charconv>
#include <fstream>
#include <iostream>
#include <map>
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
    if (flag != "--list" && flag != "--out" && flag != "--ppu" && flag != "--scale" && flag != "--padding" &&
        flag != "--max-page") {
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
                      size.height / args.ppu, scale});
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Args args = parseArgs(argc, argv);
    const auto inputs = readList(args);
    gloop::atlas::AtlasOptions options;
    options.pixelsPerUnit = args.ppu * args.scale;
    options.padding = args.padding;
    options.maxPageSize = args.maxPage;
    options.outDir = args.out;
    const auto json = gloop::atlas::buildAtlas(inputs, options);
    std::cout << "gloop-atlas: " << inputs.size() << " images on " << json["pages"].size() << " page(s)\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "gloop-atlas: error: " << e.what() << '\n';
    return 1;
  }
}
