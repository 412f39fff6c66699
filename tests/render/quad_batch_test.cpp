// Dropping quads from a batch keeps the order of the rest, so the frame blends
// as before.
#include "platform/render/quad_batch.h"

#include <gtest/gtest.h>

#include <vector>

namespace gloop {
namespace {

// Quad i sits at x = i; its texture is textures[i].
QuadBatch batchOf(const std::vector<int>& textures) {
  QuadBatch b;
  for (std::size_t i = 0; i < textures.size(); ++i) {
    Vertex v[4] = {};
    for (Vertex& c : v) c.x = static_cast<float>(i);
    b.add(textures[i], v);
  }
  return b;
}

TEST(QuadBatch, DroppedQuadsLeaveTheRestInOrderWithTheirRunsJoined) {
  struct Case {
    std::vector<int> textures;
    std::vector<int> dropped;  // by x
    std::vector<int> keptX;
    std::vector<std::pair<int, int>> runs;  // texture, count
  };
  const Case cases[] = {
      {{1, 1, 2, 2, 1}, {}, {0, 1, 2, 3, 4}, {{1, 2}, {2, 2}, {1, 1}}},
      {{1, 1, 2, 2, 1}, {2, 3}, {0, 1, 4}, {{1, 3}}},  // the runs either side meet
      {{1, 2, 1}, {0}, {1, 2}, {{2, 1}, {1, 1}}},
      {{1, 2, 1}, {0, 1, 2}, {}, {}},
      {{3, 3, 3}, {1}, {0, 2}, {{3, 2}}},
  };
  for (const Case& c : cases) {
    QuadBatch b = batchOf(c.textures);
    b.dropQuads([&](const Vertex* corners) {
      return std::find(c.dropped.begin(), c.dropped.end(), static_cast<int>(corners[0].x)) != c.dropped.end();
    });
    std::vector<int> x;
    for (std::size_t q = 0; q < b.quads(); ++q) x.push_back(static_cast<int>(b.vertices()[q * 4].x));
    EXPECT_EQ(x, c.keptX);
    std::vector<std::pair<int, int>> runs;
    std::uint32_t first = 0;
    for (const QuadRun& r : b.runs()) {
      EXPECT_EQ(r.first, first);
      first += r.count;
      runs.emplace_back(r.texture, static_cast<int>(r.count));
    }
    EXPECT_EQ(runs, c.runs);
  }
}

}  // namespace
}  // namespace gloop
