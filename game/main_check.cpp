// gloop-check SCENARIO --assets DIR --source DIR [--output FILE]: plays the scenario
// headless and checks the expectations written in it. On failure prints them and
// the output. --output keeps what the run printed, so that two builds can be compared.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "game/register.h"
#include "tools/scenario/runner.h"
#include "tools/scenario_check/expectations.h"

int main(int argc, char** argv) {
  std::string file, assets, source = ".", output;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc)
      assets = argv[++i];
    else if (a == "--source" && i + 1 < argc)
      source = argv[++i];
    else if (a == "--output" && i + 1 < argc)
      output = argv[++i];
    else if (file.empty())
      file = a;
    else {
      std::cerr << "usage: gloop-check SCENARIO --assets DIR [--source DIR] [--output FILE]\n";
      return 2;
    }
  }
  std::ifstream in(file);
  if (!in) {
    std::cerr << "gloop-check: cannot read " << file << "\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    gloop::ExpectationSet expect = gloop::parseExpectations(text.str());
    std::istringstream scenarioText(text.str());
    gloop::Scenario scenario = gloop::parseScenario(scenarioText);
    gloop::SessionOptions options;
    options.assetsDir = expect.assets ? (std::filesystem::path(source) / *expect.assets).string() : assets;
    std::filesystem::path tmp;
    if (expect.storeFile) {
      tmp =
          std::filesystem::temp_directory_path() /
          ("gloop-check-" + std::to_string(std::hash<std::string>{}(file)) + "-" +
           std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));  // wasm's pid is fixed
      std::filesystem::create_directories(tmp);
      options.storePath = (tmp / "progress.txt").string();
    }
    std::ostringstream out;
    gloop::ScenarioRunner runner(scenario, options, gloop::gloopGame(), out);
    int status = runner.run();
    if (!tmp.empty()) std::filesystem::remove_all(tmp);
    if (!output.empty()) {
      std::ofstream keep(output, std::ios::binary);
      keep << out.str();
      if (!keep.flush()) {
        std::cerr << "gloop-check: cannot write " << output << "\n";
        return 2;
      }
    }
    auto failures = gloop::check(expect, out.str(), status);
    if (failures.empty()) {
      std::cout << file << ": " << expect.items.size() << " expectations hold\n";
      return 0;
    }
    for (const auto& f : failures) std::cout << file << ":" << f << "\n";
    std::cout << "--- output ---\n" << out.str();
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "gloop-check: " << file << ": " << e.what() << "\n";
    return 2;
  }
}
