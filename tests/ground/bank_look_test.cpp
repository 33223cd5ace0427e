// Roadside heaps (snowbanks, leaf piles, dunes) sit on the land under them on
// every ground, showing a rounded top: set by the road's height, those beside
// a bridge or a raised stretch hung in the air, up to 15 m above the land.
#include <gtest/gtest.h>

#include <algorithm>

#include "ground/every_ground.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "scenes/ground/scenery.h"

namespace bl {
namespace {

TEST(BankLook, EveryHeapSitsOnTheLand) {
  // Each heap is the same low sphere appended whole: this many vertices a heap.
  MeshBuilder one;
  one.addSphere({0, 0, 0}, 1.0f, glm::vec4(1), 4, 7);
  const size_t perHeap = one.build()->positions.size();
  int files = test::forEveryGround(
      [&](const GroundData& data, const RoadGeometry& road, const Terrain& terrain) {
        std::shared_ptr<Mesh> banks = buildBanks(data, road, {}, &terrain);
        ASSERT_TRUE(banks);
        const auto& p = banks->positions;
        ASSERT_EQ(p.size() % perHeap, 0u);
        int wrong = 0;
        for (size_t first = 0; first < p.size(); first += perHeap) {
          float top = -1e9f;
          for (size_t i = first; i < first + perHeap; ++i)
            top = std::max(top, p[i].y - terrain.heightAt(p[i].x, p[i].z));
          wrong += top < 0.4f || top > 2.5f;
        }
        EXPECT_EQ(wrong, 0) << "of " << p.size() / perHeap << " heaps buried or hanging in the air";
      });
  EXPECT_GE(files, 1);
}

}  // namespace
}  // namespace bl
