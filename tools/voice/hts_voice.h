#pragma once
// Speaks full-context labels (festival's, for its HTS voice) through the
// hts_engine library, with the voice's own controls: its pitch contour raised,
// widened and lifted over the stressed syllable before the vocoder (so the
// formants stay where the voice has them), and its states' lengths. No signal
// is shifted or stretched after the synthesis.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gloop::voice {

struct Controls {
  double halfTones = 0;      // added to every voiced frame's pitch
  double widen = 1;          // the pitch contour's distance from its mean (in log pitch), times this
  double riseSemitones = 0;  // lifted by up to this in a smooth hat over the first stressed vowel
  double speed = 1;          // more than 1 speaks faster
  // At most this many syllables a second (0: as the voice speaks): the vowels
  // are held longer until the line is that slow, the consonants keep their length.
  double syllablesPerSecond = 0;
};

struct Speech {
  std::vector<std::int16_t> samples;
  int sampleRate = 0;
};

// Throws std::runtime_error naming the voice or the labels when either is unusable.
Speech speak(const std::filesystem::path& voice, const std::vector<std::string>& labels,
             const Controls& controls);

}  // namespace gloop::voice
