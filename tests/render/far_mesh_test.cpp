// A moving object's simpler far mesh: drawn from its distance on, and always
// in the shadow map; the detailed mesh nearer.
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace bl {
namespace {

class FarMesh : public test::RenderTest {
 protected:
  // A detailed ball and a plain box of about its size.
  MeshRenderer& addBall(glm::vec3 at, bool withFar) {
    MeshBuilder nearB, farB;
    nearB.addSphere({0, 0, 0}, 0.8f, {0.9f, 0.3f, 0.2f, 1}, 8, 16);
    farB.addBox({0, 0, 0}, {1.6f, 1.6f, 1.6f}, {0.9f, 0.3f, 0.2f, 1});
    GameObject& o = engine->createObject("Ball");
    o.transform().setPosition(at);
    auto& r = o.addComponent<MeshRenderer>(nearB.build(), makeMaterial(glm::vec4(1)));
    r.castShadow = true;
    if (withFar) {
      r.farMesh = farB.build();
      r.farFrom = 25.0f;
    }
    return r;
  }
};

TEST_F(FarMesh, TheFarMeshIsDrawnFromItsDistanceAndInTheShadowMap) {
  addSun({50, 20, 0});
  addCamera({0, 1, 0}).gameObject().setTag("MainCamera");
  struct Case {
    float distance;
    bool withFar;
    bool drawsFar;
  };
  const Case cases[] = {{6, true, false}, {24.5f, true, false}, {25.5f, true, true},
                        {80, true, true}, {80, false, false},   {6, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " m, far mesh " << c.withFar);
    MeshRenderer& r = addBall({0, 1, c.distance}, c.withFar);
    const int nearTris = r.mesh->triangleCount();
    const int farTris = c.withFar ? r.farMesh->triangleCount() : nearTris;
    if (c.withFar) {
      ASSERT_LT(farTris * 4, nearTris);
    }
    renderImage();
    EXPECT_EQ(stats().objectTriangles, c.drawsFar ? farTris : nearTris);
    // The shadow box reaches a few tens of metres ahead: only the near balls cast.
    if (c.distance < 30) {
      EXPECT_EQ(stats().shadowTriangles, farTris);
    }
    r.gameObject().setActive(false);
  }
}

}  // namespace
}  // namespace bl
