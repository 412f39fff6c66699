// gloop-sim: plays a scenario headless at a fixed frame rate and prints what
// happens, one JSON object per line.
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/register.h"
#include "platform/session.h"
#include "tools/scenario/runner.h"
#include "tools/scenario/scenario.h"

namespace {
int usage() {
  std::cerr << "usage: gloop-sim [--store PATH] [--assets DIR] FILE|-\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  gloop::SessionOptions options;
  options.assetsDir = gloop::defaultAssetsDir(argv[0]);
  std::string file;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--store" && i + 1 < argc) {
      options.storePath = argv[++i];
    } else if (arg == "--assets" && i + 1 < argc) {
      options.assetsDir = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      std::cerr << "gloop-sim: unknown option " << arg << "\n";
      return usage();
    } else if (file.empty()) {
      file = arg;
    } else {
      return usage();
    }
  }
  if (file.empty()) return usage();
  std::ifstream fin;
  std::istream* in = &std::cin;
  if (file != "-") {
    fin.open(file);
    if (!fin) {
      std::cerr << "gloop-sim: cannot read " << file << "\n";
      return 2;
    }
    in = &fin;
  }
  gloop::Scenario scenario;
  try {
    scenario = gloop::parseScenario(*in);
  } catch (const gloop::ScenarioError& e) {
    std::cerr << "gloop-sim: " << (file == "-" ? "<stdin>" : file) << ": " << e.what() << "\n";
    return 2;
  }
  gloop::ScenarioRunner runner(scenario, options, gloop::gloopGame(), std::cout);
  return runner.run();
}
