/*
 * Cuts an indexed triangle list into grid cells by sorting, then gives each cell's piece a child
 * object with its own MeshCollider. The sort puts a cell's triangles side by side, so one pass
 * over the sorted list can emit the tiles, each with a compact vertex list. Boxes skip the split
 * and become one object each.
 */
#include "collider_tiles.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace bl {

std::vector<TriangleTile> splitIntoTiles(const std::vector<glm::vec3>& positions,
                                         const std::vector<uint32_t>& indices, float tileSize) {
  std::vector<TriangleTile> tiles;
  // The negated test catches NaN as well as zero and negatives. Floor still parts negative
  // centroids from positive ones, so the huge edge can leave up to four tiles round the origin.
  if (!(tileSize > 0.0f)) tileSize = 1e9f;
  // A triangle by its tile: (row, column) packed so that integer order is cell
  // order, then the offset of its first index, which keeps input order in a tile.
  struct Placed {
    uint64_t cell;
    uint32_t first;
    bool operator<(const Placed& o) const { return cell != o.cell ? cell < o.cell : first < o.first; }
  };
  // Flipping the sign bit makes unsigned order match signed order: row -1 becomes 0x7fffffff and
  // row 0 becomes 0x80000000, so -1 sorts first.
  auto packCell = [](int row, int col) {
    return uint64_t(uint32_t(row) ^ 0x80000000u) << 32 | uint64_t(uint32_t(col) ^ 0x80000000u);
  };
  std::vector<Placed> placed;
  placed.reserve(indices.size() / 3);
  size_t n = positions.size();
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= n || b >= n || c >= n) continue;
    glm::vec3 centroid = (positions[a] + positions[b] + positions[c]) / 3.0f;
    placed.push_back({packCell(int(std::floor(centroid.z / tileSize)), int(std::floor(centroid.x / tileSize))),
                      uint32_t(t)});
  }
  std::sort(placed.begin(), placed.end());
  // Source vertex -> its index in the current tile, valid while its stamp is the tile's.
  std::vector<uint32_t> slot(n), stamp(n, UINT32_MAX);
  // The first increment wraps this to 0, so no vertex's initial stamp matches the first tile.
  uint32_t tileNumber = UINT32_MAX;
  for (size_t k = 0; k < placed.size();) {
    size_t end = k;
    while (end < placed.size() && placed[end].cell == placed[k].cell) ++end;
    TriangleTile& tile = tiles.emplace_back();
    ++tileNumber;
    tile.indices.reserve((end - k) * 3);
    tile.positions.reserve((end - k) * 3);
    for (; k < end; ++k)
      for (size_t j = 0; j < 3; ++j) {
        uint32_t v = indices[placed[k].first + j];
        // A vertex shared within a tile is stored once; one shared across tiles is copied into
        // each.
        if (stamp[v] != tileNumber) {
          stamp[v] = tileNumber;
          slot[v] = uint32_t(tile.positions.size());
          tile.positions.push_back(positions[v]);
        }
        tile.indices.push_back(slot[v]);
      }
  }
  return tiles;
}

TiledColliderCount addTiledCollider(Engine& engine, GameObject& parent, const BuiltMesh& built,
                                    float tileSize) {
  TiledColliderCount count;
  std::string tileName = parent.name() + "Tile", boxName = parent.name() + "Box";
  for (TriangleTile& tile : splitIntoTiles(built.colliderPositions, built.colliderIndices, tileSize)) {
    // Counted before the move below hands the indices to the collider.
    count.triangles += int(tile.indices.size() / 3);
    ++count.objects;
    GameObject& o = engine.createObject(tileName, &parent);
    o.addComponent<MeshCollider>(std::move(tile.positions), std::move(tile.indices));
  }
  for (const ColliderBox& box : built.colliderBoxes) {
    GameObject& o = engine.createObject(boxName, &parent);
    o.transform().setPosition(box.center);
    o.addComponent<BoxCollider>(glm::vec3(0.0f), box.size);
    ++count.objects;
  }
  return count;
}

}  // namespace bl
