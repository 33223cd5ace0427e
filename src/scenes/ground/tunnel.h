#pragma once
/// Tunnels and underpasses: a roofed stretch of road under a grassy (sandy,
/// snowy) mound, with solid side walls and portals at both ends.
#include "ground_data.h"
#include "road_geometry.h"
#include "road_mesh.h"

namespace bl {

/// Clear height of a tunnel above the road, metres.
inline constexpr float kTunnelHeight = 7.0f;

/// Every run of `data.tunnels`: walls and roof (solid), mound and portals.
BuiltMesh buildTunnels(const GroundData& data, const RoadGeometry& road);

}  // namespace bl
