#pragma once
// The frame's quads in one vertex array, cut into runs that share a texture
// and a clip: one run is one draw call.
#include <algorithm>
#include <cstdint>
#include <type_traits>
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
  bool bleed = false;  // drawn to the screen's edges, not clipped to the 16:9 frame
};

class QuadBatch {
 public:
  void clear() {
    vertices_.clear();
    runs_.clear();
  }
  // Corners in order bottom-left, bottom-right, top-right, top-left.
  void add(int texture, const Vertex (&corners)[4], bool bleed = false) {
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().bleed != bleed)
      runs_.push_back({texture, static_cast<std::uint32_t>(vertices_.size() / 4), 0, bleed});
    vertices_.insert(vertices_.end(), corners, corners + 4);
    ++runs_.back().count;
  }
  // Drops the quads for which `drop(corners)` (or `drop(corners, bleed)`) is true, the rest keeping
  // their order (runs that then meet with one texture and clip become one).
  // Keeps its buffers.
  template <typename Drop>
  void dropQuads(Drop drop) {
    std::size_t quadOut = 0, runOut = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      const QuadRun run = runs_[r];
      for (std::uint32_t q = run.first; q < run.first + run.count; ++q) {
        const Vertex* corners = &vertices_[static_cast<std::size_t>(q) * 4];
        bool dropped;
        if constexpr (std::is_invocable_v<Drop, const Vertex*, bool>)
          dropped = drop(corners, run.bleed);
        else
          dropped = drop(corners);
        if (dropped) continue;
        if (runOut == 0 || runs_[runOut - 1].texture != run.texture || runs_[runOut - 1].bleed != run.bleed)
          runs_[runOut++] = {run.texture, static_cast<std::uint32_t>(quadOut), 0, run.bleed};
        ++runs_[runOut - 1].count;
        std::copy(corners, corners + 4, &vertices_[quadOut * 4]);
        ++quadOut;
      }
    }
    runs_.resize(runOut);
    vertices_.resize(quadOut * 4);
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
