// The drawn road meets the land cleanly: no vertex of the road's surface,
// kerbs or verges lies under the land, where the land's coarse triangles
// would cut it into loose slivers (seen on the low side of banked curves).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "scenes/ground/ground_data.h"
#include "scenes/ground/road_geometry.h"
#include "scenes/ground/road_mesh.h"
#include "scenes/ground/terrain.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

TEST(RoadLook, NoDrawnRoadVertexLiesUnderTheLand) {
  Log::setQuiet(true);
  int files = 0;
  for (const auto& e : fs::directory_iterator(fs::path(BL_SOURCE_DIR) / "data")) {
    if (e.path().extension() != ".json") continue;
    SCOPED_TRACE(e.path().filename().string());
    GroundDataResult r = loadGroundData(e.path().string());
    ASSERT_TRUE(r.ok()) << r.error;
    RoadGeometry road(r.data);
    Terrain terrain(r.data, road, {});
    BuiltMesh built = buildRoadMesh(r.data, road, &terrain);
    int buried = 0;
    float worst = 0.0f;
    for (const glm::vec3& v : built.mesh->positions) {
      float under = terrain.heightAt(v.x, v.z) - v.y;
      buried += under > 0.02f;
      worst = std::max(worst, under);
    }
    EXPECT_EQ(buried, 0) << "road vertices under the land, the deepest " << worst << " m";
    ++files;
  }
  EXPECT_GE(files, 1);
}

}  // namespace
}  // namespace bl
