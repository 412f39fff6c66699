/*
 * Mixes every event of a recipe into one float buffer, then scales it to 16-bit samples.
 * renderSound fixes the buffer length and draws the random offsets of each repeat; renderVoice
 * then runs oscillator, filters and envelope, and adds the result to the mix. One Random serves
 * both those offsets and the noise wave, so the order of draws is part of the sound: an extra draw
 * changes all later ones. Levelling comes last because the voices sum without a limit.
 */
#include "tools/synth/render.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gloop::synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A small, fixed generator so the same recipe always gives the same sound.
class Random {
 public:
  // The + 1 gives seed 0 a state of 1; xorshift could never leave state 0.
  explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  double unit() {  // [0, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 4294967296.0;
  }
  double signedUnit() { return unit() * 2 - 1; }

 private:
  std::uint32_t state_;
};

// RBJ cookbook biquad.
class Biquad {
 public:
  enum Kind { Low, High, Band };
  // Replaces the coefficients but keeps the sample history, so a sweep can retune mid-voice. The
  // clamp keeps the frequency below half the sample rate, where sin(w) is still positive.
  void tune(Kind kind, double freq, double q, int rate) {
    const double w = kTwoPi * std::clamp(freq, 10.0, 0.45 * rate) / rate;
    const double c = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    switch (kind) {
      case Low:
        b0_ = (1 - c) / 2, b1_ = 1 - c, b2_ = (1 - c) / 2;
        break;
      case High:
        b0_ = (1 + c) / 2, b1_ = -(1 + c), b2_ = (1 + c) / 2;
        break;
      case Band:
        b0_ = alpha, b1_ = 0, b2_ = -alpha;
        break;
    }
    b0_ /= a0, b1_ /= a0, b2_ /= a0;
    a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
  }
  double run(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Rounds off an upward step at phase 0 within one sample (dt) on either side. With dt 0.1, t =
// 0.05 gives -0.25 and t = 0.95 gives 0.25.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double oscillator(Wave wave, double phase, double dt, double duty, Random& random) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 4 * std::abs(phase - 0.5) - 1;
    case Wave::Saw:
      return 2 * phase - 1 - polyBlep(phase, dt);
    case Wave::Square: {
      double v = phase < duty ? 1 : -1;
      // The second correction shifts the phase so that the falling edge at `duty` lands on 0, and
      // subtracts because that step goes down.
      v += polyBlep(phase, dt) - polyBlep(std::fmod(phase + 1 - duty, 1.0), dt);
      return v - (2 * duty - 1);  // a narrow pulse would otherwise sit off zero
    }
    case Wave::Noise:
      return random.signedUnit();
  }
  return 0;
}

// Moves by equal ratios, so pitch glides evenly: 300>900 is about 520 halfway. Both ends must be
// above zero.
double sweepAt(const Sweep& s, double p) { return s.from * std::pow(s.to / s.from, p); }

double envelope(const Event& e, double t, bool running) {
  const double attack = running ? e.attack : std::max(e.attack, 0.0005);  // an instant start clicks
  auto held = [&](double u) {
    if (u < attack) return u / attack;
    if (u < attack + e.decay) return 1 - (1 - e.sustain) * (u - attack) / e.decay;
    return e.sustain;
  };
  if (t < e.gate) return held(t);
  if (e.release <= 0) return 0.0;
  const double r = std::min((t - e.gate) / e.release, 1.0);
  // Release starts from the level reached at the gate's end, even mid-attack: gate 0.1 with attack
  // 0.2 releases from 0.5. Squaring leaves a quarter of that halfway through.
  return held(e.gate) * (1 - r) * (1 - r);
}

// `running`: the voice is already sounding when a loop starts, so its filters
// are warmed up first and it does not fade in.
void renderVoice(const Event& e, double startSeconds, double pitch, double gain, int rate, Random& random,
                 std::vector<float>& mix, bool wrap, bool running) {
  const double duration = e.gate + e.release;
  const long n = std::lround(std::ceil(duration * rate));
  const long start = std::lround(startSeconds * rate);
  const long size = static_cast<long>(mix.size());
  const double glide = e.glide > 0 ? e.glide : (e.gate > 0 ? e.gate : duration);
  const bool sweepsFilters = (e.lowpass.set && e.lowpass.from != e.lowpass.to) ||
                             (e.highpass.set && e.highpass.from != e.highpass.to) ||
                             (e.bandpass.set && e.bandpass.from != e.bandpass.to);
  Biquad low, high, band;
  const long warm = running ? rate / 20 : 0;
  double phase = 0;
  if (running) {
    // Backs the phase up by the cycles the warm-up will use, so sample 0 starts at phase 0. At 441
    // Hz, 0.05 s is 22.05 cycles, giving 0.95 after the floor.
    phase = -sweepAt(e.freq, 0) * pitch * static_cast<double>(warm) / rate;
    phase -= std::floor(phase);
  }
  for (long i = -warm; i < n; ++i) {
    long at = start + i;
    // A tail longer than the loop wraps repeatedly and adds up; without wrap it is dropped at the
    // buffer's end.
    if (wrap) at %= size;
    if (at >= size) break;
    // Time stands at 0 during warm-up, so the filters settle on their opening settings.
    const double t = static_cast<double>(std::max(i, 0L)) / rate;
    const double p = std::min(t / glide, 1.0);
    // The first pass must tune the filters; after that only sweeps need it, every 16 samples to
    // save trigonometry.
    if (i == -warm || (sweepsFilters && i % 16 == 0)) {
      if (e.lowpass.set) low.tune(Biquad::Low, sweepAt(e.lowpass, p), e.q, rate);
      if (e.highpass.set) high.tune(Biquad::High, sweepAt(e.highpass, p), e.q, rate);
      if (e.bandpass.set) band.tune(Biquad::Band, sweepAt(e.bandpass, p), e.q, rate);
    }
    double freq = sweepAt(e.freq, p) * pitch;
    if (e.vibrato > 0) freq *= std::pow(2.0, e.vibratoDepth * std::sin(kTwoPi * e.vibrato * t) / 12);
    const double dt = std::min(freq / rate, 0.5);
    double v = oscillator(e.wave, phase, dt, e.duty, random);
    phase += dt;
    phase -= std::floor(phase);
    if (e.highpass.set) v = high.run(v);
    if (e.lowpass.set) v = low.run(v);
    if (e.bandpass.set) v = band.run(v);
    // Leaves after the filters have run but before `at`, which may be negative here, is used as an
    // index.
    if (i < 0) continue;
    double level = envelope(e, t, running) * gain;
    if (e.tremolo > 0) level *= 1 - e.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * e.tremolo * t));
    mix[static_cast<std::size_t>(at)] += static_cast<float>(v * level);
  }
}

double naturalLength(const Sound& s) {
  double end = s.gridEnd;
  for (const auto& e : s.events) {
    // Assumes the largest jitter, so the last repeat's tail fits wherever it lands.
    end = std::max(end, e.start + (e.count - 1) * e.every + e.jitter + e.gate + e.release);
  }
  return end;
}

}  // namespace

std::vector<float> renderSound(const Sound& sound, int sampleRate) {
  // A loop without a set length ends on the grid, so tails wrap instead of stretching the period.
  const double length = sound.length > 0 ? sound.length : (sound.loop ? sound.gridEnd : naturalLength(sound));
  // At least one sample, as renderVoice takes a modulo by the size.
  std::vector<float> mix(static_cast<std::size_t>(std::max(1L, std::lround(length * sampleRate))), 0.0f);
  Random random(sound.seed);
  for (const auto& e : sound.events) {
    for (int k = 0; k < e.count; ++k) {
      // Drawn even when jitter is 0, so each repeat uses three draws before its voice.
      double start = e.start + k * e.every + e.jitter * random.signedUnit();
      // In a 2 s loop, a start of -0.01 becomes 1.99.
      if (start < 0) start = sound.loop ? start + length : 0;
      const double pitch = std::pow(2.0, e.spread * random.signedUnit() / 12);
      const double gain = e.gain * (1 - e.gainJitter * random.unit());
      const bool running = sound.loop && start == 0 && e.attack == 0;
      renderVoice(e, start, pitch, gain, sampleRate, random, mix, sound.loop, running);
    }
  }
  if (!sound.loop && sound.length > 0) {
    // A cut-off tail would click: fade the last few milliseconds.
    const std::size_t fade = std::min<std::size_t>(mix.size(), static_cast<std::size_t>(sampleRate / 200));
    for (std::size_t i = 0; i < fade; ++i) {
      mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
  }
  return mix;
}

std::vector<std::int16_t> levelToPcm16(const std::vector<float>& mix, double volume) {
  float peak = 0;
  for (float v : mix) peak = std::max(peak, std::abs(v));
  // A silent mix gets scale 0 rather than a division by zero.
  const double scale = peak > 0 ? volume / peak : 0;
  std::vector<std::int16_t> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767));
  }
  return out;
}

}  // namespace gloop::synth
