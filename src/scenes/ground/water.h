#pragma once
/// Water of a ground: rivers and lakes (flat surfaces at the water level over
/// the land the terrain sinks beneath it) and the bridges that carry the road
/// wherever the land falls well below it (over a river, across a gully).
#include <glm/glm.hpp>
#include <memory>

#include "ground_data.h"
#include "road_geometry.h"
#include "road_mesh.h"

namespace bl {

class Mesh;
class Terrain;

/// Ground-plane distance from `p` to the nearest water body's centre line, and
/// that body's half width; {huge, 0} without water.
std::pair<float, float> nearestWater(const GroundData& data, glm::vec2 p);
/// The water surfaces, one flat quad per body over its bounds (the land above
/// the level hides the rest).
std::shared_ptr<Mesh> buildWater(const GroundData& data);
/// Girders, railings' posts and pillars under the road where the land lies more
/// than 2.5 m below it; the pillars are solid.
BuiltMesh buildBridges(const GroundData& data, const RoadGeometry& road, const Terrain& terrain);

}  // namespace bl
