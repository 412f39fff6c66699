/*
 * Parses sound recipes into a list of Sound values, each with its events timed in seconds.
 * parseRecipes() feeds the lines in order to a Parser, which builds one sound at a time: a `sound`
 * line closes the sound before it, and finish() closes the last one. Notes of `seq` lines are
 * placed in beats first and turned into seconds when their sound is closed. Errors throw
 * RecipeError with the file and line, so a caller gets either the full list or none.
 */
#include "tools/synth/recipe.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace gloop::synth {
namespace {

std::vector<std::string> tokensOf(const std::string& line) {
  // '#' opens a comment only at the start of a word, so "F#4" stays a note.
  std::vector<std::string> tokens;
  std::istringstream words(line);
  std::string word;
  while (words >> word) {
    if (word[0] == '#') break;
    tokens.push_back(word);
  }
  return tokens;
}

// Names become file names in gloop-synth, so dots and slashes are refused. The cast is needed
// because std::isalnum is undefined for negative char values.
bool validName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  }
  return true;
}

// Gives a sound its default seed. It depends on the name alone, so adding or moving other sounds
// does not change it; the unsigned product wraps by design.
std::uint32_t hashName(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return h;
}

// A sequence note before the tempo is known.
struct GridNote {
  Event event;
  double startBeats = 0;
  double gateBeats = -1;  // < 0: the event's own gate in seconds
};

// line() must see the lines in file order, and finish() comes once at the end, since it moves the
// sounds out. current_, gridNotes_ and tracks_ belong to the sound being built, while names_
// covers the whole file to catch duplicates.
class Parser {
 public:
  explicit Parser(std::string file) : file_(std::move(file)) {}

  void line(int number, const std::string& text) {
    line_ = number;
    auto tokens = tokensOf(text);
    if (tokens.empty()) return;
    const std::string& word = tokens[0];
    if (word == "sound") return startSound(tokens);
    // Past this check current_ holds a sound, which the branches below dereference without testing
    // it again.
    if (!current_) fail("\"" + word + "\" before the first \"sound NAME\" line");
    if (word == "length") {
      current_->length = number1(tokens, 0, 600);
    } else if (word == "volume") {
      current_->volume = number1(tokens, 0.01, 1);
    } else if (word == "tempo") {
      current_->tempo = number1(tokens, 20, 1000);
    } else if (word == "seed") {
      current_->seed = static_cast<std::uint32_t>(number1(tokens, 0, 4294967295.0));
    } else if (word == "loop") {
      if (tokens.size() != 1) fail("\"loop\" takes no value");
      current_->loop = true;
    } else if (word == "tone") {
      tone(tokens);
    } else if (word == "seq") {
      seq(tokens);
    } else {
      fail("unknown line \"" + word + "\" (expected sound, length, volume, loop, tempo, seed, tone or seq)");
    }
  }

  std::vector<Sound> finish() {
    finishSound();
    return std::move(sounds_);
  }

 private:
  // Callers count on this not returning: after a failed lookup or conversion they go straight on
  // to use the result.
  [[noreturn]] void fail(const std::string& what) const { throw RecipeError(file_, line_, what); }

  double number(const std::string& key, const std::string& text, double lo, double hi) const {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan", and NaN would slip through the range test below because
    // its comparisons are false, hence the test for a finite value.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
      fail(key + ": \"" + text + "\" is not a number");
    }
    if (value < lo || value > hi) {
      std::ostringstream range;
      range << key << ": " << text << " is outside " << lo << " to " << hi;
      fail(range.str());
    }
    return value;
  }

  double number1(const std::vector<std::string>& tokens, double lo, double hi) const {
    if (tokens.size() != 2) fail("\"" + tokens[0] + "\" takes one value");
    return number(tokens[0], tokens[1], lo, hi);
  }

  Sweep sweep(const std::string& key, const std::string& text, double lo, double hi) const {
    // "800>200" runs from 800 to 200; a plain "440" stays at 440, as both ends get the same value.
    // Each end is checked against the range.
    const auto arrow = text.find('>');
    Sweep s;
    s.set = true;
    s.from = number(key, text.substr(0, arrow), lo, hi);
    s.to = arrow == std::string::npos ? s.from : number(key, text.substr(arrow + 1), lo, hi);
    return s;
  }

  void startSound(const std::vector<std::string>& tokens) {
    // The previous sound is closed first, because the code below replaces current_ and clears the
    // notes that still belong to it.
    finishSound();
    if (tokens.size() != 2) fail("expected \"sound NAME\"");
    const std::string& name = tokens[1];
    if (!validName(name)) fail("sound name \"" + name + "\" may only use letters, digits, _ and -");
    if (!names_.insert(name).second) fail("sound \"" + name + "\" is defined twice");
    current_ = Sound{};
    current_->name = name;
    current_->line = line_;
    current_->seed = hashName(name);
    gridNotes_.clear();
    tracks_.clear();
  }

  void finishSound() {
    if (!current_) return;
    Sound& s = *current_;
    const double beat = 60.0 / s.tempo;
    // The tempo may stand below the `seq` lines, so beats can be converted only now. At tempo 120
    // a beat is 0.5 s, and a note at beat 3 starts at 1.5 s. A negative gateBeats leaves the gate
    // in seconds that `len` has set.
    for (auto& note : gridNotes_) {
      note.event.start = note.startBeats * beat;
      if (note.gateBeats >= 0) note.event.gate = note.gateBeats * beat;
      s.events.push_back(note.event);
    }
    // The end of a track includes rests after its last note, so a closing "." lengthens the
    // sound's grid.
    for (const auto& [track, endBeats] : tracks_) s.gridEnd = std::max(s.gridEnd, endBeats * beat);
    // A repeated event ends with its last repeat: start 1, gate 0.2, count 3 and every 0.5 give 1
    // + 0.2 + 2 * 0.5 = 2.2 s. The release is not counted.
    for (const auto& e : s.events)
      s.gridEnd = std::max(s.gridEnd, e.start + e.gate + (e.count - 1) * e.every);
    if (s.events.empty()) {
      // Reported at the line that opened the sound, since by now line_ may be at the next sound or
      // the end of the file.
      throw RecipeError(file_, s.line, "sound \"" + s.name + "\" has no tone or seq lines");
    }
    sounds_.push_back(std::move(s));
    current_.reset();
  }

  // Keys shared by tone and seq lines; returns false for a key it does not know.
  bool voiceKey(Event& e, const std::string& key, const std::string& v) const {
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                      {"square", Wave::Square},
                                                      {"triangle", Wave::Triangle},
                                                      {"saw", Wave::Saw},
                                                      {"noise", Wave::Noise}};
    if (key == "wave") {
      auto it = waves.find(v);
      if (it == waves.end()) fail("wave: \"" + v + "\" is not sine, square, triangle, saw or noise");
      e.wave = it->second;
    } else if (key == "freq") {
      e.freq = sweep(key, v, 1, 20000);
    } else if (key == "bend") {
      // Works on the start pitch as it stands, so bend has to follow freq on the line: freq=400
      // bend=0.5 ends at 200, while a later freq sets both ends anew.
      e.freq.to = e.freq.from * number(key, v, 0.01, 100);
    } else if (key == "glide") {
      e.glide = number(key, v, 0, 60);
    } else if (key == "attack") {
      e.attack = number(key, v, 0, 60);
    } else if (key == "decay") {
      e.decay = number(key, v, 0, 60);
    } else if (key == "sustain") {
      e.sustain = number(key, v, 0, 1);
    } else if (key == "release") {
      e.release = number(key, v, 0, 60);
    } else if (key == "gain") {
      e.gain = number(key, v, 0, 10);
    } else if (key == "duty") {
      e.duty = number(key, v, 0.01, 0.99);
    } else if (key == "lowpass") {
      e.lowpass = sweep(key, v, 10, 20000);
    } else if (key == "highpass") {
      e.highpass = sweep(key, v, 10, 20000);
    } else if (key == "bandpass") {
      e.bandpass = sweep(key, v, 10, 20000);
    } else if (key == "q") {
      e.q = number(key, v, 0.1, 50);
    } else if (key == "vibrato") {
      e.vibrato = number(key, v, 0, 100);
    } else if (key == "vibdepth") {
      e.vibratoDepth = number(key, v, 0, 24);
    } else if (key == "tremolo") {
      e.tremolo = number(key, v, 0, 200);
    } else if (key == "tremdepth") {
      e.tremoloDepth = number(key, v, 0, 1);
    } else if (key == "jitter") {
      e.jitter = number(key, v, 0, 10);
    } else if (key == "spread") {
      e.spread = number(key, v, 0, 24);
    } else if (key == "gainjitter") {
      e.gainJitter = number(key, v, 0, 1);
    } else {
      // Lets tone() and seq() try their own keys before they report an unknown one.
      return false;
    }
    return true;
  }

  // Splits KEY=VALUE words, refusing a key given twice.
  std::vector<std::pair<std::string, std::string>> pairs(const std::vector<std::string>& words) const {
    // The split is at the first `=`, and the pairs keep the order of the line, which matters to
    // bend.
    std::vector<std::pair<std::string, std::string>> out;
    std::set<std::string> seen;
    for (const auto& word : words) {
      const auto eq = word.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == word.size()) {
        fail("expected KEY=VALUE, got \"" + word + "\"");
      }
      std::string key = word.substr(0, eq);
      if (!seen.insert(key).second) fail("\"" + key + "\" is given twice");
      out.emplace_back(std::move(key), word.substr(eq + 1));
    }
    return out;
  }

  void tone(const std::vector<std::string>& tokens) {
    Event e;
    for (const auto& [key, v] : pairs({tokens.begin() + 1, tokens.end()})) {
      if (voiceKey(e, key, v)) continue;
      if (key == "at") {
        e.start = number(key, v, 0, 600);
      } else if (key == "len") {
        e.gate = number(key, v, 0, 600);
      } else if (key == "count") {
        e.count = static_cast<int>(number(key, v, 1, 10000));
      } else if (key == "every") {
        e.every = number(key, v, 0, 600);
      } else {
        fail("tone: unknown key \"" + key + "\"");
      }
    }
    current_->events.push_back(e);
  }

  void seq(const std::vector<std::string>& tokens) {
    // The bar has to be a word of its own; what stands before it are keys, what follows are notes.
    auto bar = std::find(tokens.begin(), tokens.end(), "|");
    if (bar == tokens.end()) fail("seq: expected \"|\" and then the notes");
    if (bar + 1 == tokens.end()) fail("seq: no notes after \"|\"");
    Event e;
    double step = 0.5, legato = 0.85, beat = -1;
    int repeat = 1;
    bool fixedGate = false;
    std::string track;
    for (const auto& [key, v] : pairs({tokens.begin() + 1, bar})) {
      if (voiceKey(e, key, v)) continue;
      if (key == "step") {
        step = number(key, v, 0.001, 64);
      } else if (key == "legato") {
        legato = number(key, v, 0.01, 1);
      } else if (key == "len") {
        e.gate = number(key, v, 0, 60);
        fixedGate = true;
      } else if (key == "beat") {
        beat = number(key, v, 0, 10000);
      } else if (key == "repeat") {
        repeat = static_cast<int>(number(key, v, 1, 1000));
      } else if (key == "track") {
        track = v;
      } else {
        fail("seq: unknown key \"" + key + "\"");
      }
    }
    // Lines of one track follow each other unless a beat is given.
    double at = beat >= 0 ? beat : (track.empty() ? 0 : tracks_[track]);
    // Kept as a ratio so the sweep carries over to any pitch: freq=400>200 gives 0.5, and A4 then
    // runs from 440 to 220.
    const double bendRatio = e.freq.to / e.freq.from;
    std::vector<std::string> notes(bar + 1, tokens.end());
    for (int r = 0; r < repeat; ++r) {
      constexpr std::size_t kNone = ~std::size_t{0};
      // An index and not a pointer, because push_back may move the notes. It starts empty in each
      // repeat, and a "." clears it; a "-" with nothing to hold just takes up its step.
      std::size_t last = kNone;  // the note a "-" holds on
      for (std::size_t i = 0; i < notes.size(); ++i) {
        const std::string& token = notes[i];
        if (token == ".") {
          last = kNone;
        } else if (token == "-") {
          if (i == 0 && r == 0) fail("seq: \"-\" holds a note, but none comes before it");
          // The hold adds a full step: with step 0.5 and legato 0.85, a note of 0.425 beats grows
          // to 0.925, so the gap before the next note stays 0.075. A gate fixed by `len` does not
          // grow.
          if (last != kNone && !fixedGate) gridNotes_[last].gateBeats += step;
        } else {
          GridNote note{e, at, fixedGate ? -1 : step * legato};
          // "x" plays at the line's own freq, which suits noise and other sounds without a note
          // name.
          if (token != "x") {
            const double f = noteFrequency(token);
            if (f <= 0) fail("seq: \"" + token + "\" is not a note (C4, F#5, Bb3), x, . or -");
            note.event.freq = {f, f * bendRatio, true};
          }
          gridNotes_.push_back(note);
          last = gridNotes_.size() - 1;
        }
        // Every token moves the grid on by one step, rests and holds included.
        at += step;
      }
    }
    if (!track.empty()) tracks_[track] = at;
    // The first byte keeps this key apart from a track named by a number. An entry per line also
    // keeps the end of a line whose track is later set back to an earlier beat.
    tracks_["\x01" + std::to_string(line_)] = at;  // the grid end counts for every line
  }

  std::string file_;
  int line_ = 0;
  std::vector<Sound> sounds_;
  std::optional<Sound> current_;
  std::vector<GridNote> gridNotes_;
  // Holds the beat at which each track ends, where its next line goes on.
  std::map<std::string, double> tracks_;
  std::set<std::string> names_;
};

}  // namespace

// Counts semitones from A4 at 440 Hz: Bb3 is 2 - 1 - 12 = -11, about 233.08 Hz. Anything that is
// not a note gives 0, which seq() can tell apart because real pitches are above zero.
double noteFrequency(const std::string& token) {
  static const std::map<char, int> steps = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                            {'G', -2}, {'A', 0},  {'B', 2}};
  if (token.size() < 2) return 0;
  auto it = steps.find(token[0]);
  if (it == steps.end()) return 0;
  int semis = it->second;
  std::size_t at = 1;
  if (token[at] == '#')
    ++semis, ++at;
  else if (token[at] == 'b')
    --semis, ++at;
  // The length is tested first, so "C#" without an octave is refused before the missing character
  // is read. One sign and one digit from 0 to 8 are all that may follow the letter.
  if (at + 1 != token.size() || token[at] < '0' || token[at] > '8') return 0;
  const int octave = token[at] - '0';
  return 440.0 * std::pow(2.0, (semis + 12 * (octave - 4)) / 12.0);
}

std::vector<Sound> parseRecipes(std::istream& in, const std::string& fileName) {
  Parser parser(fileName);
  std::string text;
  // Blank and comment lines are passed on too, so the numbers in errors agree with the file.
  for (int number = 1; std::getline(in, text); ++number) parser.line(number, text);
  return parser.finish();
}

}  // namespace gloop::synth
