#pragma once
/// Scenery of a ground: snow-covered pines, snowbanks, distant mountains, the
/// train's viaduct and the start gantry. Everything is low poly and merged per
/// kind into a few static meshes, so the renderer batches it into few draws.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "ground_data.h"
#include "road_geometry.h"
#include "road_mesh.h"

namespace bl {

class Mesh;
class Terrain;

/// Pines placed clear of the road and the rails; trunks near the road collide.
BuiltMesh buildPines(const GroundData& data, const RoadGeometry& road, const Terrain& terrain,
                     const std::vector<glm::vec3>& trainRoute);
/// One pine (about 50 triangles) standing at `base`, `height` metres tall.
void addPine(class MeshBuilder& b, glm::vec3 base, float height, const GroundLook& look, float snowAmount);
/// Snowbanks along the verges, where no wall stands.
std::shared_ptr<Mesh> buildSnowbanks(const GroundData& data, const RoadGeometry& road,
                                     const std::vector<WallRun>& walls);
/// A ring of snow-capped mountains far out (drawn without fog, tinted by it).
std::shared_ptr<Mesh> buildMountains(const GroundData& data, const RoadGeometry& road);
/// The rail viaduct on pillars along the train route (pillars kept off the road).
BuiltMesh buildViaduct(const GroundData& data, const RoadGeometry& road,
                       const std::vector<glm::vec3>& trainRoute);
/// Start/finish gantry over the road at distance 0.
BuiltMesh buildGantry(const GroundData& data, const RoadGeometry& road);

}  // namespace bl
