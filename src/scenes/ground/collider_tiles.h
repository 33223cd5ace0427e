#pragma once
/// Static colliders of a ground split into many small pieces. One collider
/// spanning the whole circuit makes every wheel ray and every car box walk its
/// big triangle tree; small pieces, each its own object, let the broadphase
/// drop the far ones before any tree is walked.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "road_mesh.h"

namespace bl {

class Engine;
class GameObject;

/// Triangles of one tile: positions local to the tile's list, three indices a triangle.
struct TriangleTile {
  std::vector<glm::vec3> positions;
  std::vector<uint32_t> indices;
};

/// Bins triangles into square tiles of `tileSize` metres in the ground plane by
/// their centroid; every triangle lands in exactly one tile, unchanged. Triangles
/// with an index out of range are dropped. Tiles come in a fixed (row, column) order.
std::vector<TriangleTile> splitIntoTiles(const std::vector<glm::vec3>& positions,
                                         const std::vector<uint32_t>& indices, float tileSize);

/// What addTiledCollider made.
struct TiledColliderCount {
  int triangles = 0;
  int objects = 0;
};

/// Adds the collider of `built` under `parent`: one child object with a
/// MeshCollider per tile, one with a BoxCollider per box.
TiledColliderCount addTiledCollider(Engine& engine, GameObject& parent, const BuiltMesh& built, float tileSize);

}  // namespace bl
