#pragma once
// Sound recipes: the text the synthesiser reads (the format is described at the
// top of assets/audio/sounds.txt) and what it turns into.
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace gloop::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// A value that may glide from one number to another over an event ("300>900").
struct Sweep {
  double from = 0;
  double to = 0;
  bool set = false;
};

// One voice playing once, or `count` times `every` seconds apart.
struct Event {
  Wave wave = Wave::Sine;
  double start = 0;   // seconds
  double gate = 0.1;  // seconds held before the release
  double attack = 0.005;
  double decay = 0;
  double sustain = 1;
  double release = 0.05;
  double gain = 1;
  Sweep freq{440, 440, true};
  double glide = 0;  // seconds of the frequency sweep; 0 = over the gate
  double duty = 0.5;
  Sweep lowpass;
  Sweep highpass;
  Sweep bandpass;
  double q = 0.707;
  double vibrato = 0;       // Hz
  double vibratoDepth = 0;  // semitones
  double tremolo = 0;       // Hz
  double tremoloDepth = 0;  // 0..1
  int count = 1;
  double every = 0;
  double jitter = 0;      // random start offset, seconds
  double spread = 0;      // random pitch offset, semitones
  double gainJitter = 0;  // random level cut, 0..1
};

struct Sound {
  std::string name;
  int line = 0;         // where the recipe starts
  double length = 0;    // seconds; 0 = until the last event has sounded
  double volume = 0.8;  // peak level of the written sound
  bool loop = false;
  double tempo = 120;
  std::uint32_t seed = 1;
  std::vector<Event> events;
  double gridEnd = 0;  // end of the last gate or sequence step, seconds
};

class RecipeError : public std::runtime_error {
 public:
  RecipeError(const std::string& file, int line, const std::string& what)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + what), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Throws RecipeError with the file name and line of the first fault.
std::vector<Sound> parseRecipes(std::istream& in, const std::string& fileName);

// A note name ("C4", "F#5", "Bb3") as a frequency in Hz, A4 = 440; 0 if it is none.
double noteFrequency(const std::string& token);

}  // namespace gloop::synth
