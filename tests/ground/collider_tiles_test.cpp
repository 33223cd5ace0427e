/*
 * Checks splitIntoTiles, which cuts an indexed triangle mesh into tiles on the ground plane. The
 * tests build small meshes by hand, split them and turn the indices of each tile back into corner
 * positions, so the results can be compared although vertices are renumbered per tile. Together
 * they fix three things: no triangle is lost, doubled or altered, bad indices are dropped, and
 * tiles and their triangles come in a set order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "scenes/ground/collider_tiles.h"

namespace bl {
namespace {

using Triangle = std::array<glm::vec3, 3>;

// A flat grid of n × n quads of `cell` metres starting at `origin` (two triangles a quad).
void gridMesh(int n, float cell, glm::vec2 origin, std::vector<glm::vec3>& pos, std::vector<uint32_t>& idx) {
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x)
      pos.push_back({origin.x + float(x) * cell, 0.1f * float(x), origin.y + float(z) * cell});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // The index of the quad's first corner, and the step to the same column one row on. With n =
      // 4, x = 1, z = 2 they are 11 and 5, giving triangles 11, 16, 12 and 12, 16, 17. No base
      // offset is added, so pos must be empty on entry.
      uint32_t i = uint32_t(z * (n + 1) + x), up = uint32_t(n + 1);
      idx.insert(idx.end(), {i, i + up, i + 1, i + 1, i + up, i + up + 1});
    }
}

std::vector<Triangle> triangles(const std::vector<glm::vec3>& pos, const std::vector<uint32_t>& idx) {
  std::vector<Triangle> out;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) out.push_back({pos[idx[t]], pos[idx[t + 1]], pos[idx[t + 2]]});
  return out;
}

// A strict order over the nine coordinates, as std::sort needs: equal triangles give false. Corner
// order counts, so a triangle whose corners were rotated would be seen as changed.
bool lessTriangle(const Triangle& a, const Triangle& b) {
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 3; ++c)
      if (a[k][c] != b[k][c]) return a[k][c] < b[k][c];
  return false;
}

TEST(ColliderTiles, EveryTriangleLandsInExactlyOneTileUnchanged) {
  struct Case {
    const char* what;
    int quads;
    float cell, tile;
    glm::vec2 origin;
    size_t tiles;
  };
  // Eight quads of 10 m make an 80 m side, so 40 m tiles give 2 × 2 = 4.
  const Case cases[] = {
      {"one tile holds all", 4, 10.0f, 1000.0f, {1.0f, 1.0f}, 1},
      {"grid of tiles", 8, 10.0f, 40.0f, {0.0f, 0.0f}, 4},
      {"negative coordinates", 8, 10.0f, 40.0f, {-80.0f, -40.0f}, 4},
      {"no size: one tile", 4, 10.0f, 0.0f, {0.0f, 0.0f}, 1},
  };
  for (const Case& c : cases) {
    std::vector<glm::vec3> pos;
    std::vector<uint32_t> idx;
    gridMesh(c.quads, c.cell, c.origin, pos, idx);
    std::vector<TriangleTile> tiles = splitIntoTiles(pos, idx, c.tile);
    EXPECT_EQ(tiles.size(), c.tiles) << c.what;
    std::vector<Triangle> before = triangles(pos, idx), after;
    for (const TriangleTile& t : tiles) {
      ASSERT_EQ(t.indices.size() % 3, 0u) << c.what;
      // This must stop the test on failure, because triangles() below reads positions without a
      // range check.
      for (uint32_t i : t.indices) ASSERT_LT(i, t.positions.size()) << c.what;
      // A tile keeps only the vertices its triangles use.
      EXPECT_LE(t.positions.size(), t.indices.size()) << c.what;
      std::vector<Triangle> mine = triangles(t.positions, t.indices);
      after.insert(after.end(), mine.begin(), mine.end());
    }
    std::sort(before.begin(), before.end(), lessTriangle);
    std::sort(after.begin(), after.end(), lessTriangle);
    EXPECT_EQ(before, after) << c.what;
  }
}

TEST(ColliderTiles, BadIndicesAreDroppedAndEmptyInputGivesNoTiles) {
  std::vector<glm::vec3> pos{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  std::vector<TriangleTile> tiles = splitIntoTiles(pos, {0, 1, 2, 0, 1, 7, 2, 1}, 10.0f);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].indices.size(), 3u);  // the triangle pointing past the end and the stray pair go
  EXPECT_TRUE(splitIntoTiles({}, {}, 10.0f).empty());
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

TEST(ColliderTiles, TilesComeRowByRowAndKeepTheirTrianglesInInputOrder) {
  // Triangles fed in a scrambled order of cells: (row 1, col -1), (row -1, col 0),
  // (row 0, col 0) twice, (row -1, col 3).
  const glm::vec2 spots[] = {{-5, 15}, {5, -5}, {5, 5}, {6, 6}, {35, -5}};
  std::vector<glm::vec3> pos;
  std::vector<uint32_t> idx;
  for (glm::vec2 s : spots) {
    uint32_t base = uint32_t(pos.size());
    // One-metre triangles well inside a 10 m cell, so which tile owns them is never in doubt.
    pos.insert(pos.end(), {{s.x, 0, s.y}, {s.x + 1, 0, s.y}, {s.x, 0, s.y + 1}});
    idx.insert(idx.end(), {base, base + 1, base + 2});
  }
  std::vector<TriangleTile> tiles = splitIntoTiles(pos, idx, 10.0f);
  ASSERT_EQ(tiles.size(), 4u);
  // Rows ascend in z, then columns in x, so the spots come out as 1, 4, 2 together with 3, then 0.
  const glm::vec2 firstCorner[] = {{5, -5}, {35, -5}, {5, 5}, {-5, 15}};
  for (size_t t = 0; t < tiles.size(); ++t) {
    EXPECT_EQ(tiles[t].positions[tiles[t].indices[0]], glm::vec3(firstCorner[t].x, 0, firstCorner[t].y)) << t;
  }
  ASSERT_EQ(tiles[2].indices.size(), 6u);
  // Index 3 is the first corner of the tile's second triangle, which came second in the input too.
  EXPECT_EQ(tiles[2].positions[tiles[2].indices[3]], glm::vec3(6, 0, 6));
}

}  // namespace
}  // namespace bl
