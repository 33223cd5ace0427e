// The drawn road meets the land cleanly: no vertex of the road's surface,
// kerbs or verges lies under the land, where the land's coarse triangles
// would cut it into loose slivers (seen on the low side of banked curves).
#include <gtest/gtest.h>

#include <algorithm>

#include "ground/every_ground.h"
#include "platform/render/mesh.h"
#include "scenes/ground/road_mesh.h"

namespace bl {
namespace {

TEST(RoadLook, NoDrawnRoadVertexLiesUnderTheLand) {
  int files = test::forEveryGround(
      [](const GroundData& data, const RoadGeometry& road, const Terrain& terrain) {
        BuiltMesh built = buildRoadMesh(data, road, &terrain);
        int buried = 0;
        float worst = 0.0f;
        for (const glm::vec3& v : built.mesh->positions) {
          float under = terrain.heightAt(v.x, v.z) - v.y;
          buried += under > 0.02f;
          worst = std::max(worst, under);
        }
        EXPECT_EQ(buried, 0) << "road vertices under the land, the deepest " << worst << " m";
      });
  EXPECT_GE(files, 1);
}

}  // namespace
}  // namespace bl
