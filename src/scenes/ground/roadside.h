#pragma once
/// Roadside scenery of a ground: boulders, buildings and fences. Boulders and
/// buildings near the road are solid; fences are for the eye only (they stand
/// beyond the verge, where the rough land already slows a car).
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "ground_data.h"
#include "road_geometry.h"
#include "road_mesh.h"

namespace bl {

class Mesh;
class Terrain;

/// `data.rocks` scattered beside the road, clear of the water.
BuiltMesh buildRocks(const GroundData& data, const RoadGeometry& road, const Terrain& terrain);
/// `data.buildings` standing back from the road and turned to face it.
BuiltMesh buildBuildings(const GroundData& data, const RoadGeometry& road, const Terrain& terrain,
                         const std::vector<glm::vec3>& trainRoute);
/// Post-and-rail fences of `data.fences`, both sides, where no wall stands.
std::shared_ptr<Mesh> buildFences(const GroundData& data, const RoadGeometry& road, const Terrain& terrain,
                                  const std::vector<WallRun>& walls);
/// Rock cliffs on both sides of the road along `data.cliffs` (a canyon); solid.
BuiltMesh buildCliffs(const GroundData& data, const RoadGeometry& road, const Terrain& terrain);
/// Metres from the road's edge of `p` in the ground plane (negative on the road).
float distanceFromRoadEdge(const RoadGeometry& road, glm::vec3 p);
/// True when a wall stands on `side` (+1 right, -1 left) at `distance`, or within `margin` metres.
bool walledAt(const std::vector<WallRun>& walls, float roadLength, int side, float distance, float margin);

}  // namespace bl
