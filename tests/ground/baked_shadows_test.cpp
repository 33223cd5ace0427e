// Shadows of the static scenery baked into the vertex colours of the ground
// under it: where they fall, how dark, and that a ground's land and road are
// only ever darkened by them.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/ground/baked_shadows.h"
#include "scenes/ground/ground_builder.h"
#include "scenes/ground/ground_data.h"
#include "scenes/ground/road_geometry.h"
#include "scenes/ground/terrain.h"
#include "scenes/ground_table.h"
#include "support/engine_fixture.h"

namespace bl {
namespace {

// A 4 m tall, 2 m wide post at the origin; the light travels towards +x,
// falling at 45 degrees, so the shadow runs 4 m down +x from the post.
const glm::vec3 kSun = glm::normalize(glm::vec3(1, -1, 0));

SunShadowGrid postGrid() {
  SunShadowGrid grid(kSun, {-50, -1, -50}, {50, 10, 50});
  grid.addCaster(*MeshBuilder().addBox({0, 2, 0}, {2, 4, 2}, glm::vec4(1)).build());
  return grid;
}

TEST(BakedShadows, APostShadesTheGroundDownTheLightAsFarAsItsHeight) {
  SunShadowGrid grid = postGrid();
  struct Case {
    const char* where;
    glm::vec3 at;
    bool shaded;
  } cases[] = {
      {"just past its foot", {1.5f, 0, 0}, true},
      {"half its height down the light", {3.0f, 0, 0}, true},
      {"near the shadow's tip", {4.6f, 0, 0}, true},
      {"past the tip", {6.5f, 0, 0}, false},
      {"on the sun's side", {-2.0f, 0, 0}, false},
      {"beside the shadow", {3.0f, 0, 2.5f}, false},
      {"far away", {30, 0, 30}, false},
      {"high above the shadow", {3.0f, 8.0f, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(grid.shaded(c.at), c.shaded) << c.where;
}

TEST(BakedShadows, ShadeAroundIsTheShareOfGroundInTheShadow) {
  SunShadowGrid grid = postGrid();
  auto flat = [](float, float, float) { return 0.0f; };
  EXPECT_FLOAT_EQ(grid.shadeAround({3, 0, 0}, 0.5f, 2, flat), 1.0f) << "inside the shadow";
  EXPECT_FLOAT_EQ(grid.shadeAround({-20, 0, 0}, 4.0f, 2, flat), 0.0f) << "nowhere near";
  float edge = grid.shadeAround({3, 0, 1.0f}, 2.0f, 2, flat);
  EXPECT_GT(edge, 0.2f) << "across the shadow's edge, part of it";
  EXPECT_LT(edge, 0.8f);
}

TEST(BakedShadows, AShadedVertexKeepsTheAmbientLightAndALitOneItsColour) {
  SunShadowGrid grid = postGrid();
  GroundLook look;
  look.ambientSky = glm::vec3(0.5f);
  look.ambientGround = glm::vec3(0.5f);
  look.sunColor = glm::vec3(1.0f);
  look.sunIntensity = 1.0f;
  // Two small upward-facing quads on the ground: one in the shadow, one in the sun.
  MeshBuilder b;
  b.addQuad({2.9f, 0, -0.1f}, {2.9f, 0, 0.1f}, {3.1f, 0, 0.1f}, {3.1f, 0, -0.1f},
            glm::vec4(0.8f, 0.6f, 0.4f, 1));
  b.addQuad({-9.1f, 0, -0.1f}, {-9.1f, 0, 0.1f}, {-8.9f, 0, 0.1f}, {-8.9f, 0, -0.1f},
            glm::vec4(0.8f, 0.6f, 0.4f, 1));
  auto mesh = b.build();
  bakeShade(*mesh, grid, look, 0.05f, 1, [](float, float, float) { return 0.0f; });
  // Lit: ambient 0.5 + sun 1 x cos 45; shaded keeps the ambient and a fifth of the sun.
  float facing = std::sqrt(0.5f), keep = 0.5f / (0.5f + facing);
  float expected = 1.0f + (keep - 1.0f) * 0.8f;
  for (int v = 0; v < 4; ++v) {
    EXPECT_NEAR(mesh->colors[size_t(v)].r, 0.8f * expected, 1e-3f) << "shaded vertex " << v;
    EXPECT_NEAR(mesh->colors[size_t(v)].b, 0.4f * expected, 1e-3f);
    EXPECT_EQ(mesh->colors[size_t(v + 4)], glm::vec4(0.8f, 0.6f, 0.4f, 1)) << "lit vertex " << v;
  }
}

class GroundShadows : public test::EngineTest, public ::testing::WithParamInterface<GroundEntry> {
 protected:
  static void SetUpTestSuite() { Log::setQuiet(true); }
};

TEST_P(GroundShadows, TheLandIsOnlyDarkenedAndOnlyInPatches) {
  std::string file = std::string(BL_SOURCE_DIR) + "/data/" + GetParam().file;
  GroundLayout layout = buildGround(*engine, file);
  ASSERT_TRUE(layout.ok) << layout.error;
  // The land as built before its shadows were baked in.
  GroundDataResult read = loadGroundData(file);
  RoadGeometry road(read.data);
  std::vector<glm::vec3> rails = layout.trainRoute.samplePoints();
  if (!rails.empty()) rails.pop_back();
  std::shared_ptr<Mesh> plain = Terrain(read.data, road, rails).buildMesh(read.data.look);
  const Mesh& baked = *layout.root->findChild("Terrain")->getComponent<MeshRenderer>()->mesh;
  ASSERT_EQ(baked.colors.size(), plain->colors.size());
  size_t darker = 0, brighter = 0;
  for (size_t i = 0; i < baked.colors.size(); ++i) {
    glm::vec4 a = plain->colors[i], b = baked.colors[i];
    darker += b.r < a.r - 1e-4f;
    brighter += b.r > a.r + 1e-4f || b.g > a.g + 1e-4f || b.b > a.b + 1e-4f || b.a != a.a;
  }
  EXPECT_EQ(brighter, 0u);
  EXPECT_GT(darker, baked.colors.size() / 200) << "the scenery's shadows fall on the land";
  EXPECT_LT(darker, baked.colors.size() / 2) << "in patches, not over the whole ground";
}

INSTANTIATE_TEST_SUITE_P(Grounds, GroundShadows, ::testing::ValuesIn(kGrounds), [](const auto& p) {
  std::string f(p.param.file);
  return f.substr(0, f.find('.'));
});

}  // namespace
}  // namespace bl
