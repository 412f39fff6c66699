// gloop-synth: renders every sound of a recipe file to OUTDIR/NAME.wav.
//
//   gloop-synth RECIPES OUTDIR [--rate 44100]
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/synth/recipe.h"
#include "tools/synth/render.h"
#include "tools/synth/wav_writer.h"

// Exceptions end up in the handler at the bottom, so bad arguments, unreadable recipes and failed
// writes that throw give one message on stderr and exit status 1.
int main(int argc, char** argv) {
  try {
    std::string recipes, outDir;
    int rate = 44100;
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--rate") {
        if (i + 1 >= argc) throw std::runtime_error("--rate needs a value");
        const std::string value = argv[++i];
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), rate);
        // The whole word has to be a number, so "44100Hz" is refused.
        if (ec != std::errc() || end != value.data() + value.size() || rate < 8000 || rate > 192000) {
          throw std::runtime_error("--rate: \"" + value + "\" is not a sample rate");
        }
      } else if (recipes.empty()) {
        recipes = arg;
      } else if (outDir.empty()) {
        outDir = arg;
      } else {
        throw std::runtime_error("unexpected argument \"" + arg + "\"");
      }
    }
    // Testing outDir is enough, because it is filled only once recipes is not empty.
    if (outDir.empty()) throw std::runtime_error("usage: gloop-synth RECIPES OUTDIR [--rate HZ]");

    std::ifstream in(recipes);
    if (!in) throw std::runtime_error(recipes + ": cannot open sound recipes");
    // Every recipe is parsed before the directory is made, so a mistake in the last sound leaves
    // no half-written set of files.
    const auto sounds = gloop::synth::parseRecipes(in, recipes);
    std::filesystem::create_directories(outDir);
    for (const auto& sound : sounds) {
      const auto mix = gloop::synth::renderSound(sound, rate);
      // The parser limits names to letters, digits, _ and -, so a name cannot lead out of outDir.
      gloop::synth::writeWav16Mono(std::filesystem::path(outDir) / (sound.name + ".wav"),
                                   gloop::synth::levelToPcm16(mix, sound.volume), rate);
    }
    std::cout << "gloop-synth: " << sounds.size() << " sounds\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "gloop-synth: error: " << e.what() << '\n';
    return 1;
  }
}
