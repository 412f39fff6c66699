/*
 * Turns a named preset, a seed and an age into textured quads, working out where each particle is
 * now from closed formulas. A caller looks up the preset, derives a seed from a name and a serial,
 * then calls the emitter with the current age and world transform for as long as it returns true.
 * The emitter picks the range of particle numbers that can be alive, gives each number its own
 * random sequence, and hands position, size, angle and colour to the quad builder. No state is
 * kept between calls.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/builtin_art.h"

namespace gloop {

namespace {

constexpr Color kBright[] = {{1, 0.95, 0.4, 1}, {1, 0.55, 0.8, 1}, {0.55, 0.9, 1, 1},
                             {0.7, 1, 0.55, 1}, {1, 1, 1, 1},      {0.85, 0.6, 1, 1}};
constexpr Color kWater[] = {{0.75, 0.92, 1, 0.9}, {0.9, 0.97, 1, 0.9}, {0.6, 0.85, 1, 0.9}};
constexpr Color kGrain[] = {{1, 1, 1, 1}, {0.92, 0.92, 0.95, 1}};
// Tinted: white mist is lost against the kitchen's pale wall.
constexpr Color kMist[] = {{0.55, 0.85, 1, 0.75}, {1, 0.6, 0.85, 0.7}};

// A burst above 0 wins over a rate in emitParticles(), so a preset sets one of the two.
// paletteSize is written by hand and must match its array: a larger number would read past the
// colours.
constexpr std::array kPresets = {
    // Glitter thrown out in a ring that slows and falls a little.
    ParticlePreset{.name = "sparkle",
                   .burst = 28,
                   .lifeMin = 0.7,
                   .lifeMax = 1.3,
                   .speedMin = 1.5,
                   .speedMax = 3.4,
                   .spawnRadius = 0.1,
                   .gravity = {0, -1.5},
                   .drag = 2.2,
                   .sizeStart = 0.55,
                   .sizeEnd = 0.12,
                   .spin = 200,
                   .shape = ParticleShape::Star,
                   .palette = kBright,
                   .paletteSize = 6},
    // A steady pour downwards.
    ParticlePreset{.name = "stream",
                   .rate = 45,
                   .lifeMin = 0.5,
                   .lifeMax = 0.7,
                   .speedMin = 0.6,
                   .speedMax = 1.0,
                   .direction = -90,
                   .spread = 14,
                   .spawnRadius = 0.05,
                   .gravity = {0, -6},
                   .sizeStart = 0.16,
                   .sizeEnd = 0.1,
                   .palette = kWater,
                   .paletteSize = 3},
    // A wide fine mist to the right of the nozzle.
    ParticlePreset{.name = "spray",
                   .rate = 70,
                   .duration = 1.5,  // one press of the can
                   .lifeMin = 0.5,
                   .lifeMax = 0.9,
                   .speedMin = 2.0,
                   .speedMax = 3.2,
                   .direction = 0,
                   .spread = 28,
                   .spawnRadius = 0.05,
                   .gravity = {0, -0.8},
                   .drag = 1.6,
                   .sizeStart = 0.08,
                   .sizeEnd = 0.28,
                   .palette = kMist,
                   .paletteSize = 2},
    // Grains falling from a short line (salt, sprinkles).
    ParticlePreset{.name = "fall",
                   .rate = 60,
                   .lifeMin = 0.6,
                   .lifeMax = 0.9,
                   .speedMin = 0.2,
                   .speedMax = 0.5,
                   .direction = -90,
                   .spread = 20,
                   .spawnWidth = 0.4,
                   .gravity = {0, -5},
                   .sizeStart = 0.07,
                   .sizeEnd = 0.06,
                   .palette = kGrain,
                   .paletteSize = 2},
    // Many bright pieces for a finished slime.
    ParticlePreset{.name = "confetti",
                   .burst = 60,
                   .lifeMin = 1.2,
                   .lifeMax = 2.0,
                   .speedMin = 2.5,
                   .speedMax = 5.0,
                   .spread = 120,
                   .spawnRadius = 0.1,
                   .gravity = {0, -4},
                   .drag = 1.2,
                   .sizeStart = 0.35,
                   .sizeEnd = 0.25,
                   .spin = 360,
                   .shape = ParticleShape::Star,
                   .palette = kBright,
                   .paletteSize = 6},
};

// splitmix32-style mixing: well spread, cheap, the same on every machine.
std::uint32_t mix(std::uint32_t x) {
  // Each step can be undone, so different inputs never give the same output. Zero stays zero,
  // which is why Rand adds a constant before mixing.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

struct Rand {
  std::uint32_t state;
  double next() {
    state = mix(state + 0x9e3779b9U);
    // The top 24 bits over 2^24 give a value from 0 up to but not including 1.
    return (state >> 8) * (1.0 / 16777216.0);
  }
  double range(double lo, double hi) { return lo + (hi - lo) * next(); }
};

void quad(const Vec2 c, double half, double angleDeg, const UvRect& uv, const Color& col, double alpha,
          int texture, QuadBatch& out) {
  double r = angleDeg * Affine::kDegToRad;
  // The half size is folded into the rotation. With half 0.1 and 90 degrees, cs is 0 and sn is
  // 0.1, so the lower left corner moves to the lower right: a counterclockwise turn.
  double cs = std::cos(r) * half, sn = std::sin(r) * half;
  Vertex v[4];
  const double cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
  const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0}, vs[4] = {uv.v1, uv.v1, uv.v0, uv.v0};
  std::uint8_t rgba[4];
  packColor(col.r, col.g, col.b, col.a * alpha, rgba);
  for (int i = 0; i < 4; ++i) {
    v[i].x = static_cast<float>(c.x + cx[i] * cs - cy[i] * sn);
    v[i].y = static_cast<float>(c.y + cx[i] * sn + cy[i] * cs);
    v[i].u = us[i];
    v[i].v = vs[i];
    std::copy(rgba, rgba + 4, v[i].rgba);
  }
  out.add(texture, v);
}

}  // namespace

// The result points into a constant table, so it stays valid and must not be freed.
const ParticlePreset* findParticlePreset(std::string_view name) {
  for (const ParticlePreset& p : kPresets)
    if (p.name == name) return &p;
  return nullptr;
}

std::uint32_t particleSeed(std::string_view name, int serial) {
  std::uint32_t h = 2166136261U;  // FNV-1a
  // The unsigned cast keeps bytes above 127 from being sign-extended where char is signed.
  for (char ch : name) h = (h ^ static_cast<unsigned char>(ch)) * 16777619U;
  return mix(h ^ static_cast<std::uint32_t>(serial));
}

bool emitParticles(const ParticlePreset& p, const ParticleFrame& f, int texture, QuadBatch& out) {
  const Affine& m = f.world;
  Vec2 origin{m.tx, m.ty};
  // The square root of the area scale: an object scaled by 2 both ways has determinant 4 and gives
  // 2. The absolute value keeps mirrored objects from yielding NaN.
  double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
  double frameAngle = std::atan2(m.b, m.a) / Affine::kDegToRad;
  const UvRect& uv = p.shape == ParticleShape::Star ? BuiltinArt::kStar : BuiltinArt::kDot;
  const double emitEnd = p.duration > 0 ? std::min(f.emitEnd, p.duration) : f.emitEnd;

  // Particle k is born at birth(k): all at 0 for a burst, evenly spaced by the rate otherwise.
  long first = 0, last = -1;
  if (p.burst > 0) {
    if (f.age < p.lifeMax) last = p.burst - 1;
  } else if (p.rate > 0) {
    double emitUntil = std::min(f.age, emitEnd);
    // Skips particles that even the longest life cannot have kept alive. For "stream" (45 per
    // second, lives up to 0.7) at age 2, k runs from 58 to 90; had emission stopped at age 1, last
    // would be 45 and the loop would not run.
    first = std::max(0L, static_cast<long>(std::floor((f.age - p.lifeMax) * p.rate)));
    last = static_cast<long>(std::floor(emitUntil * p.rate));
  }
  // Judged by the longest possible life, so it can stay true briefly after the last particle has
  // faded.
  bool anyLater = p.burst == 0 ? f.age < emitEnd + p.lifeMax : f.age < p.lifeMax;
  for (long k = first; k <= last; ++k) {
    double birth = p.burst > 0 ? 0.0 : static_cast<double>(k) / p.rate;
    double t = f.age - birth;
    if (t < 0) continue;
    // Seeded by particle number, so a particle keeps its random values from frame to frame
    // whichever others are alive. Adding or moving a draw below changes all the later ones.
    Rand rnd{mix(f.seed ^ mix(static_cast<std::uint32_t>(k) * 0x27d4eb2dU))};
    double life = rnd.range(p.lifeMin, p.lifeMax);
    // Also keeps a life of zero away from the division by life below.
    if (t >= life) continue;
    double dir = (frameAngle + p.direction + rnd.range(-p.spread / 2, p.spread / 2)) * Affine::kDegToRad;
    double speed = rnd.range(p.speedMin, p.speedMax) * scale;
    double along = rnd.range(-0.5, 0.5) * p.spawnWidth;
    // The square root spreads starts evenly over the disc: a quarter of the draws fall within half
    // the radius, which holds a quarter of the area.
    double ra = rnd.range(0, 360) * Affine::kDegToRad, rr = std::sqrt(rnd.next()) * p.spawnRadius;
    Vec2 start = origin + Vec2{m.a, m.b} * along + Vec2{std::cos(ra) * rr, std::sin(ra) * rr} * scale;
    // Velocity decays as e^(-drag t); its integral gives the distance travelled.
    double travelled = p.drag > 0 ? (1 - std::exp(-p.drag * t)) / p.drag : t;
    // Gravity follows the world's axes: it grows with the object's scale but does not turn with
    // it, and drag does not slow it.
    Vec2 pos =
        start + Vec2{std::cos(dir), std::sin(dir)} * (speed * travelled) + p.gravity * (0.5 * t * t * scale);
    double u = t / life;
    double size = (p.sizeStart + (p.sizeEnd - p.sizeStart) * u) * scale;
    // Fades in over the first 0.05 seconds, then out slowly at first: 0.75 is left at half life.
    double alpha = std::min(1.0, t * 20) * (1 - u * u);
    double spin = rnd.range(-p.spin, p.spin) * t + rnd.range(0, 90);
    // Needs a paletteSize of at least 1, since the remainder divides by it.
    const Color& col = p.palette[static_cast<int>(rnd.next() * p.paletteSize) % p.paletteSize];
    quad(pos, size / 2, spin, uv, col, alpha, texture, out);
  }
  return anyLater;
}

}  // namespace gloop
