#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/static_batcher.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

class BatcherTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    MeshBuilder b;
    b.addBox({0, 0.5f, 0}, {1, 1, 1}, glm::vec4(1));
    cube = b.build();
  }
  MeshRenderer& place(glm::vec3 at, std::shared_ptr<Material> mat, bool isStatic = true) {
    GameObject& o = engine->createObject("prop");
    // Inside the cell rather than on its corner: faces are split by cell.
    o.transform().setPosition(at + glm::vec3(10, 0, 10));
    return o.addComponent<MeshRenderer>(cube, std::move(mat), isStatic);
  }
  std::vector<MeshRenderer*> all() {
    std::vector<MeshRenderer*> out;
    for (GameObject* o : engine->allObjects())
      if (auto* r = o->getComponent<MeshRenderer>()) out.push_back(r);
    return out;
  }
  std::shared_ptr<Mesh> cube;
};

TEST_F(BatcherTest, ManyPropsInOneCellMergeIntoOneChunkWithColoursBaked) {
  auto green = makeMaterial({0, 1, 0, 1});
  auto brown = makeMaterial({0.5f, 0.3f, 0.1f, 1});
  for (int i = 0; i < 100; ++i) place({i % 10 * 3.0f, 0, i / 10 * 3.0f}, i % 2 ? green : brown);
  auto chunks = StaticBatcher::build(all());
  ASSERT_EQ(chunks.size(), 1u) << "colour-only materials share a chunk";
  EXPECT_EQ(chunks[0].sourceCount, 100);
  EXPECT_EQ(chunks[0].mesh->triangleCount(), 1200);
  // World positions baked in, and each prop keeps its own colour.
  EXPECT_NEAR(chunks[0].bounds.max.x, 37.5f, 1e-4f);
  EXPECT_EQ(chunks[0].mesh->colors.front(), glm::vec4(0.5f, 0.3f, 0.1f, 1));
  EXPECT_EQ(chunks[0].mesh->colors.back(), glm::vec4(0, 1, 0, 1));
}

TEST_F(BatcherTest, ChunksSplitByCellLayerAndShading) {
  auto plain = makeMaterial({1, 1, 1, 1});
  auto glowing = makeMaterial({1, 1, 1, 1});
  glowing->emissive = {1, 0.8f, 0};
  auto glass = makeMaterial({1, 1, 1, 0.5f});
  glass->transparent = true;

  place({0, 0, 0}, plain);
  place({StaticBatcher::kCellSize * 3, 0, 0}, plain);  // another cell
  place({1, 0, 1}, glowing);                           // other shading
  place({2, 0, 2}, plain).gameObject().setLayer(5);    // other layer
  place({3, 0, 3}, glass);                             // never batched
  place({4, 0, 4}, plain, false);                      // dynamic
  auto chunks = StaticBatcher::build(all());
  EXPECT_EQ(chunks.size(), 4u);
  int merged = 0;
  for (auto& c : chunks) merged += c.sourceCount;
  EXPECT_EQ(merged, 4);
}

TEST_F(BatcherTest, OneBigMeshSplitsIntoCellsAndWideFacesIntoABackdrop) {
  // A strip of small quads across three cells plus one face wider than a cell,
  // all in a single renderer: the forest or terrain case.
  MeshBuilder b;
  const float cell = StaticBatcher::kCellSize;
  for (int i = 0; i < 30; ++i) {
    float x = (static_cast<float>(i) + 0.5f) * cell * 0.1f;
    b.addQuad({x, 0, 1}, {x, 0, 2}, {x + 1, 0, 2}, {x + 1, 0, 1}, glm::vec4(1, 0, 0, 1));
  }
  b.addQuad({-4 * cell, -3, -4 * cell}, {-4 * cell, -3, 4 * cell}, {4 * cell, -3, 4 * cell},
            {4 * cell, -3, -4 * cell}, glm::vec4(1));
  GameObject& o = engine->createObject("scenery");
  o.addComponent<MeshRenderer>(b.build(), makeMaterial({0.5f, 1, 1, 1}), true);
  auto chunks = StaticBatcher::build(all());
  ASSERT_EQ(chunks.size(), 4u) << "three cells and one backdrop";
  int triangles = 0, backdrops = 0;
  for (const StaticChunk& c : chunks) {
    triangles += c.mesh->triangleCount();
    EXPECT_EQ(c.sourceCount, 1);
    if (c.backdrop) {
      ++backdrops;
      EXPECT_EQ(c.mesh->triangleCount(), 2);
    } else {
      EXPECT_LE(c.bounds.max.x - c.bounds.min.x, cell + 1.5f) << "a cell chunk stays within its cell";
      EXPECT_EQ(c.mesh->colors.front(), glm::vec4(0.5f, 0, 0, 1)) << "base colour baked in";
    }
    for (uint32_t i : c.mesh->indices) ASSERT_LT(i, c.mesh->positions.size());
  }
  EXPECT_EQ(triangles, 62);
  EXPECT_EQ(backdrops, 1);
}

TEST_F(BatcherTest, DistanceBandsGiveACellOneVersionForEachDistance) {
  // The land (unbanded) and a near and a far version of the trees in one
  // cell; a second cell holds only land.
  auto plain = makeMaterial({1, 1, 1, 1});
  place({0, 0, 0}, plain);
  place({5, 0, 0}, plain).drawTo = 100.0f;
  MeshRenderer& far = place({5, 0, 0}, plain);
  far.drawFrom = 100.0f;
  far.mesh = MeshBuilder().addTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, glm::vec4(1)).build();
  const float cell = StaticBatcher::kCellSize;
  place({cell * 2, 0, 0}, plain);
  auto chunks = StaticBatcher::build(all());
  ASSERT_EQ(chunks.size(), 3u) << "two versions of the banded cell, one of the other";
  struct Case {
    float metresFromCell;
    int banded, other;  // triangles drawn of each cell from there
  } cases[] = {{0, 24, 12}, {99.9f, 24, 12}, {100, 13, 12}, {5000, 13, 12}};
  for (const Case& c : cases) {
    // Off the cell's near (-z) side, so the distance to the cell is exact.
    glm::vec3 camera(60, 2, -c.metresFromCell);
    int banded = 0, other = 0, bandedVersions = 0;
    for (const StaticChunk& ch : chunks) {
      if (!ch.inBand(camera)) continue;
      if (ch.areaMin.x < cell) {
        banded += ch.mesh->triangleCount();
        ++bandedVersions;
      } else {
        other += ch.mesh->triangleCount();
      }
    }
    EXPECT_EQ(bandedVersions, 1) << c.metresFromCell << " m";
    EXPECT_EQ(banded, c.banded) << c.metresFromCell << " m";
    EXPECT_EQ(other, c.other) << "an unbanded cell draws from everywhere, " << c.metresFromCell << " m";
  }
  for (const StaticChunk& ch : chunks) {
    if (ch.areaMin.x < cell) {
      EXPECT_EQ(ch.sourceCount, 2) << "the land and one version of the trees";
    }
  }
}

}  // namespace
}  // namespace bl
