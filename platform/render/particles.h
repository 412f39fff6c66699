#pragma once
// Particle presets that scene files name ("sparkle", "stream", ...). A system's
// particles are a pure function of its preset, seed and age, so the same run
// draws the same particles every time and nothing is simulated per frame.
#include <cstdint>
#include <string_view>

#include "platform/math.h"
#include "platform/render/quad_batch.h"

namespace gloop {

enum class ParticleShape { Dot, Star };

struct ParticlePreset {
  std::string_view name;
  int burst = 0;        // particles at age 0
  double rate = 0;      // particles per second while emitting
  double duration = 0;  // seconds a play emits for (a one-shot puff); 0: until stopped
  double lifeMin = 1, lifeMax = 1;
  double speedMin = 0, speedMax = 0;
  double direction = 90, spread = 360;  // degrees in the system's frame (90: up)
  double spawnRadius = 0;
  double spawnWidth = 0;  // spawn along the system's x axis
  Vec2 gravity{};
  double drag = 0;  // 1/s
  double sizeStart = 0.2, sizeEnd = 0.05;
  double spin = 0;  // degrees per second, either way
  ParticleShape shape = ParticleShape::Dot;
  const Color* palette = nullptr;
  int paletteSize = 0;
};

// The preset by name, or nullptr.
const ParticlePreset* findParticlePreset(std::string_view name);

struct ParticleFrame {
  Affine world;           // the system's object
  double age = 0;         // seconds since play
  double emitEnd = 1e30;  // age at which emission stopped
  std::uint32_t seed = 1;
};

// Adds the live particles' quads; returns false when none is alive any more
// (and none will be).
bool emitParticles(const ParticlePreset& preset, const ParticleFrame& frame, int texture, QuadBatch& out);

std::uint32_t particleSeed(std::string_view name, int serial);

}  // namespace gloop
