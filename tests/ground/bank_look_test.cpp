// Roadside heaps (snowbanks, leaf piles, dunes) sit on the land under them on
// every ground, showing a rounded top: set by the road's height, those beside
// a bridge or a raised stretch hung in the air, up to 15 m above the land.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "scenes/ground/ground_data.h"
#include "scenes/ground/road_geometry.h"
#include "scenes/ground/road_mesh.h"
#include "scenes/ground/scenery.h"
#include "scenes/ground/terrain.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

TEST(BankLook, EveryHeapSitsOnTheLand) {
  Log::setQuiet(true);
  // Each heap is the same low sphere appended whole: this many vertices a heap.
  MeshBuilder one;
  one.addSphere({0, 0, 0}, 1.0f, glm::vec4(1), 4, 7);
  const size_t perHeap = one.build()->positions.size();
  int files = 0;
  for (const auto& e : fs::directory_iterator(fs::path(BL_SOURCE_DIR) / "data")) {
    if (e.path().extension() != ".json") continue;
    SCOPED_TRACE(e.path().filename().string());
    GroundDataResult r = loadGroundData(e.path().string());
    ASSERT_TRUE(r.ok()) << r.error;
    RoadGeometry road(r.data);
    Terrain terrain(r.data, road, {});
    std::shared_ptr<Mesh> banks = buildBanks(r.data, road, {}, &terrain);
    ASSERT_TRUE(banks);
    const auto& p = banks->positions;
    ASSERT_EQ(p.size() % perHeap, 0u);
    int wrong = 0;
    for (size_t first = 0; first < p.size(); first += perHeap) {
      float top = -1e9f;
      for (size_t i = first; i < first + perHeap; ++i) top = std::max(top, p[i].y - terrain.heightAt(p[i].x, p[i].z));
      wrong += top < 0.4f || top > 2.5f;
    }
    EXPECT_EQ(wrong, 0) << "of " << p.size() / perHeap << " heaps buried or hanging in the air";
    ++files;
  }
  EXPECT_GE(files, 1);
}

}  // namespace
}  // namespace bl
