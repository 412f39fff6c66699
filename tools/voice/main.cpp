// gloop-voice: speaks festival's full-context labels with its HTS voice, with
// the voice's own pitch, range and speed controls, into a 16-bit mono WAV:
//   gloop-voice VOICE.htsvoice LABELS OUT.wav [--half-tones N] [--widen K] [--rise N] [--speed R]
//               [--syllables-per-second S]
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/synth/wav_writer.h"
#include "tools/voice/hts_voice.h"

namespace {

int usage(const std::string& problem) {
  std::cerr << "gloop-voice: " << problem << "\n"
            << "usage: gloop-voice VOICE.htsvoice LABELS OUT.wav [--half-tones N] [--widen K] [--rise N] "
               "[--speed R]\n"
            << "                   [--syllables-per-second S]\n";
  return 2;
}

bool number(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  gloop::voice::Controls controls;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    double* target = arg == "--half-tones"             ? &controls.halfTones
                     : arg == "--widen"                ? &controls.widen
                     : arg == "--rise"                 ? &controls.riseSemitones
                     : arg == "--speed"                ? &controls.speed
                     : arg == "--syllables-per-second" ? &controls.syllablesPerSecond
                                                       : nullptr;
    if (target) {
      if (i + 1 >= argc || !number(argv[i + 1], *target)) return usage(arg + " wants a number");
      ++i;
    } else if (arg.rfind("--", 0) == 0) {
      return usage("unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 3) return usage("wants a voice, a labels file and the WAV to write");
  std::ifstream in(files[1]);
  if (!in) return usage("cannot read the labels " + files[1]);
  std::vector<std::string> labels;
  // festival writes each label with its times right-aligned: the engine wants them at the start.
  for (std::string line; std::getline(in, line);) {
    const auto from = line.find_first_not_of(" \t\r");
    const auto to = line.find_last_not_of(" \t\r");
    if (from != std::string::npos) labels.push_back(line.substr(from, to - from + 1));
  }
  try {
    const auto speech = gloop::voice::speak(files[0], labels, controls);
    gloop::synth::writeWav16Mono(files[2], speech.samples, speech.sampleRate);
  } catch (const std::exception& e) {
    std::cerr << "gloop-voice: " << files[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
