#pragma once
/// Road meshes: the asphalt with kerbs, verges, lane markings and the
/// start/finish line; and the walls on the outside of fast curves and wherever
/// the road edge drops to lower land. Each mesh comes with its collider
/// triangles (markings excepted: they lie on the road).
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "ground_data.h"
#include "road_geometry.h"
#include "scenery_detail.h"

namespace bl {

class Mesh;
class Terrain;

/// An axis-aligned solid box of scenery (a trunk, a pillar, a post), world metres.
struct ColliderBox {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

/// A mesh and its static collider: triangles, and boxes for small solid parts.
struct BuiltMesh {
  std::shared_ptr<Mesh> mesh;
  std::vector<glm::vec3> colliderPositions;
  std::vector<uint32_t> colliderIndices;
  std::vector<ColliderBox> colliderBoxes;

  /// A solid box of scenery, world metres (centre and full size).
  void addColliderBox(glm::vec3 center, glm::vec3 size) { colliderBoxes.push_back({center, size}); }
};

/// One kind of scenery in every level of detail (scenery_detail.h); the near
/// one carries the colliders. A level left null is drawn by the next nearer one.
struct DetailedMesh {
  BuiltMesh near;
  std::shared_ptr<Mesh> mid, far;
};

/// Appends the quad a-b-c-d (two triangles) to `out`'s collider.
void colliderQuad(BuiltMesh& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);

/// A stretch of wall on one side of the road, in distances along it.
struct WallRun {
  int side = 1;       ///< +1 right of travel, -1 left
  float from = 0.0f;  ///< metres along the road
  float to = 0.0f;    ///< metres; may pass the lap length (wraps)
};

/// Road surface, kerbs and verges (drivable, collider), plus markings (no collider).
/// With `land`, a drawn verge edge that would lie under the land is lifted onto
/// it (the colliders keep their shape).
BuiltMesh buildRoadMesh(const GroundData& data, const RoadGeometry& road, const Terrain* land = nullptr);
/// Dashed centre line and edge lines (no collider: they lie on the road).
std::shared_ptr<Mesh> buildRoadLines(const GroundData& data, const RoadGeometry& road);
/// The chequered start/finish line and the grid boxes.
std::shared_ptr<Mesh> buildStartMarks(const GroundData& data, const RoadGeometry& road);
/// Where walls go: outside of curves tighter than the fast-curve radius, and
/// where the land beside the verge falls more than the drop height.
std::vector<WallRun> planWalls(const GroundData& data, const RoadGeometry& road, const Terrain& terrain);
/// The walls of `runs`, striped red and white on top. Past the near level
/// a wall is one face down its middle (striped on top at the mid level).
BuiltMesh buildWalls(const GroundData& data, const RoadGeometry& road, const std::vector<WallRun>& runs,
                     Detail detail = Detail::Near);
/// Lateral distance from the centre line of the walls' road face, metres (+ side).
float wallLateral(const GroundData& data, const RoadSection& section);

}  // namespace bl
