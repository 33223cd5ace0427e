#pragma once
/// Scenery of a ground: banks along the verges, the far ring of mountains or
/// mesas, the train's viaduct and the start gantry. Everything is low poly and
/// merged per kind into a few static meshes, so the renderer batches it into
/// few draws. Trees are in trees.h, rocks, buildings and fences in roadside.h.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "ground_data.h"
#include "road_geometry.h"
#include "road_mesh.h"
#include "scenery_detail.h"

namespace bl {

class Mesh;
class Terrain;

/// Round heaps along the verges (snowbanks, leaf piles, dunes), where no wall
/// stands; with `land`, each sits half buried in the land under it. Every
/// level of detail places the same heaps.
std::shared_ptr<Mesh> buildBanks(const GroundData& data, const RoadGeometry& road,
                                 const std::vector<WallRun>& walls, const Terrain* land = nullptr,
                                 Detail detail = Detail::Near);
/// A ring of mountains (or mesas) far out, drawn without fog and tinted by it.
std::shared_ptr<Mesh> buildMountains(const GroundData& data, const RoadGeometry& road);
/// The rail viaduct on pillars along the train route (pillars kept off the road).
/// Past the near level the rails and the deck's underside are left out (the
/// top face, drawn from both sides, closes the deck seen from below).
BuiltMesh buildViaduct(const GroundData& data, const RoadGeometry& road,
                       const std::vector<glm::vec3>& trainRoute, Detail detail = Detail::Near);
/// Start/finish gantry over the road at distance 0.
BuiltMesh buildGantry(const GroundData& data, const RoadGeometry& road);

}  // namespace bl
