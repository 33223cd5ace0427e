#include "collider_tiles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace bl {

std::vector<TriangleTile> splitIntoTiles(const std::vector<glm::vec3>& positions,
                                         const std::vector<uint32_t>& indices, float tileSize) {
  std::vector<TriangleTile> tiles;
  if (!(tileSize > 0.0f)) tileSize = 1e9f;
  struct Bin {
    size_t tile;
    std::unordered_map<uint32_t, uint32_t> remap;  // source vertex -> tile vertex
  };
  // Ordered by cell so the result does not depend on hashing.
  std::map<std::pair<int, int>, Bin> bins;
  size_t n = positions.size();
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= n || b >= n || c >= n) continue;
    glm::vec3 centroid = (positions[a] + positions[b] + positions[c]) / 3.0f;
    std::pair<int, int> cell{int(std::floor(centroid.z / tileSize)), int(std::floor(centroid.x / tileSize))};
    auto [it, fresh] = bins.try_emplace(cell, Bin{tiles.size(), {}});
    if (fresh) tiles.emplace_back();
    TriangleTile& tile = tiles[it->second.tile];
    for (uint32_t v : {a, b, c}) {
      auto [slot, added] = it->second.remap.try_emplace(v, uint32_t(tile.positions.size()));
      if (added) tile.positions.push_back(positions[v]);
      tile.indices.push_back(slot->second);
    }
  }
  // Hand the tiles out in cell order, not first-seen order.
  std::vector<TriangleTile> ordered;
  ordered.reserve(tiles.size());
  for (auto& [cell, bin] : bins) ordered.push_back(std::move(tiles[bin.tile]));
  return ordered;
}

TiledColliderCount addTiledCollider(Engine& engine, GameObject& parent, const BuiltMesh& built, float tileSize) {
  TiledColliderCount count;
  std::string tileName = parent.name() + "Tile", boxName = parent.name() + "Box";
  for (TriangleTile& tile : splitIntoTiles(built.colliderPositions, built.colliderIndices, tileSize)) {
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
