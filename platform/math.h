#pragma once
// Small value types shared by the engine and the scripts.
#include <cmath>

#include "platform/portable_math.h"

namespace gloop {

// A point or a direction in the plane, in world units unless said otherwise.
struct Vec2 {
  double x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
};

// A position, angles in degrees or a scale: x, y and z (z orders drawing, not depth).
struct Vec3 {
  double x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
  friend bool operator==(Vec3, Vec3) = default;
  // The Euclidean length.
  double length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Straight (not premultiplied) RGBA, each from 0 to 1.
struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
  // White, fully opaque: a sprite drawn as its art is.
  static constexpr Color shown() { return {1, 1, 1, 1}; }
  // Fully transparent white: drawn as nothing.
  static constexpr Color hidden() { return {1, 1, 1, 0}; }
};

// A 2D affine transform (the z of a position passes through unchanged).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a*x + c*y + tx; y' = b*x + d*y + ty
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // A direction through the transform, without its translation.
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // This after `o`: (this * o).apply(p) == apply(o.apply(p)).
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // The inverse; the identity when there is none (a zero scale).
  Affine inverse() const {
    double det = a * d - b * c;
    // A zero determinant has no inverse, so the identity comes back; callers that must tell the
    // case apart test the determinant first, as touchBoxHolds does.
    if (det == 0) return {};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Scale by `s`, then rotate by `degrees` anticlockwise, then move by `t`.
  static Affine trs(Vec2 t, double degrees, Vec2 s) {
    double r = degrees * kDegToRad;
    double cs = portable::cos(r), sn = portable::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // Radians per degree.
  static constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
};

// Wraps an angle into [0, 360).
inline double wrapDegrees(double deg) {
  double w = std::fmod(deg, 360.0);
  // fmod keeps the sign of its input, so -90 gives -90 and then 270.
  if (w < 0) w += 360.0;
  // A tiny negative such as -1e-20 rounds to exactly 360 in the addition above; this brings it
  // back to 0.
  if (w >= 360.0) w -= 360.0;
  return w;
}

}  // namespace gloop
