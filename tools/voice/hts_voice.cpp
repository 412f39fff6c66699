#include "tools/voice/hts_voice.h"

#include <HTS_engine.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gloop::voice {

namespace {
// The log-pitch stream of an HTS voice (the first is the spectrum).
constexpr std::size_t kPitchStream = 1;

// The phone a full-context label is about: "x^pau-hh+uh=r@..." is "hh".
std::string phoneOf(const std::string& label) {
  const auto from = label.find('-');
  const auto to = label.find('+', from == std::string::npos ? 0 : from);
  if (from == std::string::npos || to == std::string::npos) return {};
  return label.substr(from + 1, to - from - 1);
}

bool vowel(const std::string& phone) {
  static const char* const kVowels[] = {"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh",
                                        "er", "ey", "ih", "ix", "iy", "ow", "oy",  "uh", "uw"};
  return std::find(std::begin(kVowels), std::end(kVowels), phone) != std::end(kVowels);
}

// A stressed vowel: "/B:1-..." is a stressed syllable's label.
bool stressedVowel(const std::string& label) {
  const auto b = label.find("/B:");
  return b != std::string::npos && label.compare(b + 3, 2, "1-") == 0 && vowel(phoneOf(label));
}

struct Engine {
  HTS_Engine e;
  Engine() { HTS_Engine_initialize(&e); }
  // clear() frees the voice; what one synthesis made is freed by refresh().
  ~Engine() {
    HTS_Engine_refresh(&e);
    HTS_Engine_clear(&e);
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
};
// Lengthens the vowels' states so that the line speaks at most `perSecond`
// syllables a second (a vowel is a syllable's nucleus); pauses and consonants
// keep the lengths the voice gave them.
void holdVowels(HTS_Engine& e, const std::vector<std::string>& labels, double perSecond) {
  HTS_SStreamSet& states = e.sss;
  const std::size_t perPhone = HTS_Engine_get_nstate(&e);
  if (perPhone == 0 || states.total_state != labels.size() * perPhone) return;
  double vowelFrames = 0, speechFrames = 0, syllables = 0;
  for (std::size_t p = 0; p < labels.size(); ++p) {
    const std::string phone = phoneOf(labels[p]);
    if (phone == "pau" || phone == "h#") continue;
    syllables += vowel(phone);
    for (std::size_t s = 0; s < perPhone; ++s) {
      const auto frames = static_cast<double>(states.duration[p * perPhone + s]);
      speechFrames += frames;
      if (stressedVowel(labels[p])) vowelFrames += frames;
    }
  }
  const double frameSeconds = static_cast<double>(HTS_Engine_get_fperiod(&e)) /
                              static_cast<double>(HTS_Engine_get_sampling_frequency(&e));
  const double wanted = syllables / perSecond / frameSeconds;  // frames of speech at that rate
  if (vowelFrames <= 0 || wanted <= speechFrames) return;
  // The consonants and unstressed vowels take half as much of the stretch:
  // drawn out alone, a stressed vowel turns "awesome" into another word.
  constexpr double share = 0.5;
  const double consonantFrames = speechFrames - vowelFrames;
  const double hold = std::min(
      3.0, (wanted - consonantFrames + share * consonantFrames) / (share * consonantFrames + vowelFrames));
  const double consonantHold = 1 + share * (hold - 1);
  std::size_t total = 0;
  for (std::size_t p = 0; p < labels.size(); ++p) {
    const std::string phone = phoneOf(labels[p]);
    const double by = stressedVowel(labels[p]) ? hold : phone == "pau" || phone == "h#" ? 1.0 : consonantHold;
    for (std::size_t s = 0; s < perPhone; ++s) {
      std::size_t& d = states.duration[p * perPhone + s];
      d = static_cast<std::size_t>(std::lround(static_cast<double>(d) * by));
      total += d;
    }
  }
  states.total_frame = total;
}

// Shapes the pitch as an excited child's: the voice's own contour widened
// `widen` times around its mean, and lifted by up to `rise` semitones in a
// smooth hat peaking early in the first stressed vowel, so that the line
// rises into it and falls after it.
void shapePitch(HTS_Engine& e, const std::vector<std::string>& labels, double widen, double rise) {
  // The pitch stream holds only the voiced frames; its flags say which frames those are.
  HTS_PStream& pitch = e.pss.pstream[kPitchStream];
  const HTS_SStreamSet& states = e.sss;
  const std::size_t perPhone = HTS_Engine_get_nstate(&e);
  if (pitch.length < 2 || perPhone == 0 || states.total_state != labels.size() * perPhone) return;
  // The hat's peak: early in the first stressed vowel (else the middle of the line), so
  // that the fall after it joins the voice's own fall at the end of the line.
  double peak = -1, speech = 0;
  for (std::size_t p = 0, frame = 0; p < labels.size(); ++p) {
    std::size_t frames = 0;
    for (std::size_t s = 0; s < perPhone; ++s) frames += states.duration[p * perPhone + s];
    const std::string phone = phoneOf(labels[p]);
    if (phone != "pau" && phone != "h#") speech += static_cast<double>(frames);
    if (peak < 0 && stressedVowel(labels[p]))
      peak = static_cast<double>(frame) + static_cast<double>(frames) / 4;
    frame += frames;
  }
  if (peak < 0) peak = static_cast<double>(states.total_frame) / 2;
  const double frameSeconds = static_cast<double>(HTS_Engine_get_fperiod(&e)) /
                              static_cast<double>(HTS_Engine_get_sampling_frequency(&e));
  // Over a line of one short word the hat is as narrow as the line, so that it still rises and falls.
  const double halfWidth = std::max(1.0, std::min(0.35 / frameSeconds, speech / 2));
  double mean = 0;
  for (std::size_t t = 0; t < pitch.length; ++t) mean += pitch.par[t][0];
  mean /= static_cast<double>(pitch.length);
  const double pi = std::acos(-1.0);
  for (std::size_t f = 0, voiced = 0; f < states.total_frame && voiced < pitch.length; ++f) {
    if (!pitch.msd_flag[f]) continue;
    const double away = std::abs(static_cast<double>(f) - peak) / halfWidth;
    const double hat = away < 1 ? 0.5 * (1 + std::cos(pi * away)) : 0;
    double& lf0 = pitch.par[voiced++][0];
    lf0 = mean + widen * (lf0 - mean) + hat * rise * std::log(2.0) / 12;
  }
}

}  // namespace

Speech speak(const std::filesystem::path& voice, const std::vector<std::string>& labels,
             const Controls& controls) {
  if (!(controls.speed > 0.2 && controls.speed < 5))
    throw std::runtime_error("the speed must be within 0.2 and 5");
  if (!(controls.widen > 0 && controls.widen <= 4))
    throw std::runtime_error("the widening must be within 0 and 4");
  if (!(std::abs(controls.riseSemitones) <= 12))
    throw std::runtime_error("the rise must be within -12 and 12 semitones");
  if (labels.empty()) throw std::runtime_error("no labels to speak");
  // The engine does not check what it is given (other text crashes it): each
  // line must be a full-context label of the kind festival writes for it.
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (phoneOf(labels[i]).empty() || labels[i].find("/A:") == std::string::npos ||
        labels[i].find("/J:") == std::string::npos)
      throw std::runtime_error("label " + std::to_string(i + 1) + " is not a full-context label");
  Engine engine;
  HTS_Engine& e = engine.e;
  std::string path = voice.string();
  char* voices[] = {path.data()};
  if (!HTS_Engine_load(&e, voices, 1)) throw std::runtime_error(path + ": not an HTS voice the engine loads");
  if (HTS_Engine_get_nstream(&e) <= kPitchStream)
    throw std::runtime_error(path + ": the voice has no pitch stream");
  HTS_Engine_set_audio_buff_size(&e, 0);
  HTS_Engine_set_speed(&e, controls.speed);
  HTS_Engine_add_half_tone(&e, controls.halfTones);
  std::vector<std::string> copies = labels;
  std::vector<char*> lines;
  for (auto& l : copies) lines.push_back(l.data());
  if (!HTS_Engine_generate_state_sequence_from_strings(&e, lines.data(), lines.size()))
    throw std::runtime_error("the voice cannot read the labels (not full-context labels of its kind)");
  if (controls.syllablesPerSecond > 0) holdVowels(e, copies, controls.syllablesPerSecond);
  if (!HTS_Engine_generate_parameter_sequence(&e))
    throw std::runtime_error("the voice made no pitch and spectrum");
  if (controls.widen != 1 || controls.riseSemitones != 0)
    shapePitch(e, copies, controls.widen, controls.riseSemitones);
  if (!HTS_Engine_generate_sample_sequence(&e)) throw std::runtime_error("the voice made no sound");
  Speech out;
  out.sampleRate = static_cast<int>(HTS_Engine_get_sampling_frequency(&e));
  const std::size_t n = HTS_Engine_get_nsamples(&e);
  out.samples.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double s = std::clamp(HTS_Engine_get_generated_speech(&e, i), -32768.0, 32767.0);
    out.samples.push_back(static_cast<std::int16_t>(std::lround(s)));
  }
  return out;
}

}  // namespace gloop::voice
