// Roadside heaps (snowbanks, leaf piles, dunes) sit on the land under them on
// every ground, showing a rounded top: set by the road's height, those beside
// a bridge or a raised stretch hung in the air, up to 15 m above the land;
// with the sphere's lower half showing, a dark lip round each read as a grey
// sliver on the snow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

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

TEST(BankLook, NoFaceTurnedToTheGroundShowsAboveTheLand) {
  // Faces below a heap's widest ring look down, get only the ground's dim
  // light, and above the land they show as a thin dark band on the snow (the
  // Winter race at 9 s, left of the road past the viaduct).
  int files = test::forEveryGround(
      [&](const GroundData& data, const RoadGeometry& road, const Terrain& terrain) {
        for (Detail detail : {Detail::Near, Detail::Mid, Detail::Far}) {
          std::shared_ptr<Mesh> banks = buildBanks(data, road, {}, &terrain, detail);
          ASSERT_TRUE(banks);
          const Mesh& m = *banks;
          int showing = 0, downward = 0;
          for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                      c = m.positions[m.indices[t + 2]];
            if (glm::normalize(glm::cross(b - a, c - a)).y > -0.1f) continue;
            ++downward;
            for (int k = 0; k < 3; ++k) {
              glm::vec3 p = m.positions[m.indices[t + size_t(k)]];
              if (p.y > terrain.heightAt(p.x, p.z) + 0.02f) {
                ++showing;
                break;
              }
            }
          }
          EXPECT_GT(downward, 0) << "the heaps' buried undersides are there";
          EXPECT_EQ(showing, 0) << "of " << downward << " downward faces above the land, level " << int(detail);
        }
      });
  EXPECT_GE(files, 1);
}

TEST(BankLook, HeapsAreLitSmoothlyWithoutAHardBand) {
  // Lit face by face, a heap's steep ring turned from the sun was one flat
  // blue-grey band under a top as white as the snow: a loose grey sliver.
  // Every corner its faces share has one normal, so the light runs smoothly
  // over the heap.
  int files = test::forEveryGround(
      [&](const GroundData& data, const RoadGeometry& road, const Terrain& terrain) {
        for (Detail detail : {Detail::Near, Detail::Mid, Detail::Far}) {
          std::shared_ptr<Mesh> banks = buildBanks(data, road, {}, &terrain, detail);
          std::map<std::tuple<int, int, int>, glm::vec3> normalAt;
          int corners = 0, creased = 0;
          for (size_t i = 0; i < banks->positions.size(); ++i) {
            glm::vec3 p = banks->positions[i] * 1000.0f;
            auto key = std::make_tuple(int(std::lround(p.x)), int(std::lround(p.y)), int(std::lround(p.z)));
            auto [it, fresh] = normalAt.emplace(key, banks->normals[i]);
            if (fresh) continue;
            ++corners;
            creased += glm::dot(it->second, banks->normals[i]) < 0.999f;
          }
          EXPECT_GT(corners, 0);
          EXPECT_EQ(creased, 0) << "of " << corners << " shared corners, level " << int(detail);
        }
      });
  EXPECT_GE(files, 1);
}

}  // namespace
}  // namespace bl
