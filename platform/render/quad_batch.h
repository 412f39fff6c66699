#pragma once
// The frame's quads in one vertex array, cut into runs that share a texture:
// one run is one draw call.
#include <cstdint>
#include <vector>

namespace gloop {

struct Vertex {
  float x, y;  // world units (or pixels for the overlay)
  float u, v;
  std::uint8_t rgba[4];  // premultiplied tint
};

struct QuadRun {
  int texture = 0;
  std::uint32_t first = 0;  // quad index
  std::uint32_t count = 0;
};

class QuadBatch {
 public:
  void clear() {
    vertices_.clear();
    runs_.clear();
  }
  // Corners in order bottom-left, bottom-right, top-right, top-left.
  void add(int texture, const Vertex (&corners)[4]) {
    if (runs_.empty() || runs_.back().texture != texture)
      runs_.push_back({texture, static_cast<std::uint32_t>(vertices_.size() / 4), 0});
    vertices_.insert(vertices_.end(), corners, corners + 4);
    ++runs_.back().count;
  }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<QuadRun>& runs() const { return runs_; }
  std::size_t quads() const { return vertices_.size() / 4; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<QuadRun> runs_;
};

// A tint as premultiplied bytes; channels are clamped to 0..1.
void packColor(double r, double g, double b, double a, std::uint8_t out[4]);

}  // namespace gloop
