#pragma once
/// Trees of a ground: every TreeSet of the data file scattered in patches beside
/// the road, clear of the rails and the water, merged into one static mesh.
/// Trunks near the road are solid boxes. Each kind is a handful of flat-shaded
/// faces (20 to 50 triangles), so hundreds of trees stay within the frame budget.
#include <glm/glm.hpp>
#include <vector>

#include "ground_data.h"
#include "road_geometry.h"
#include "road_mesh.h"
#include "scenery_detail.h"

namespace bl {

class MeshBuilder;
class Terrain;

/// All of `data.trees`, placed on `terrain`, in every level of detail (the
/// near level with the trunks' collider boxes).
DetailedMesh buildTrees(const GroundData& data, const RoadGeometry& road, const Terrain& terrain,
                        const std::vector<glm::vec3>& trainRoute);
/// One tree of `set`'s kind standing at `base`, `height` metres tall, with `crown`
/// colour; `capAmount` 0..1 of `capColour` lies on it (snow on a pine), with
/// the faces of `detail`.
void addTree(MeshBuilder& b, const TreeSet& set, glm::vec3 base, float height, glm::vec3 crown,
             glm::vec3 capColour, float capAmount, Detail detail = Detail::Near);

}  // namespace bl
