// A moving object's simpler far mesh: drawn from its distance on, and always
// in the shadow map; the detailed mesh nearer.
#include <gtest/gtest.h>

#include "platform/core/memory_trim.h"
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

// Low memory frees the GPU copy of what has not been drawn for a second (the
// far mesh of a ball now near) and keeps what is drawn; the far one is
// uploaded again when it is next needed, and looks the same.
TEST_F(FarMesh, LowMemoryDropsTheCopiesNotDrawnForASecond) {
  addSun({50, 20, 0});
  addCamera({0, 1, 0}).gameObject().setTag("MainCamera");
  MeshRenderer& r = addBall({0, 1, 80}, true);
  r.castShadow = false;  // a caster draws its far mesh in the shadow map every frame
  const test::Image farImage = renderImage();
  r.gameObject().transform().setPosition({0, 1, 6});
  for (int i = 0; i < 70; ++i) renderImage();
  size_t freed = 0;
  for (const TrimmedMemory& t : trimMemory())
    if (t.what == "GPU meshes") freed += t.bytes;
  EXPECT_GT(freed, 0u) << "the far box's copy";
  renderImage();
  EXPECT_EQ(stats().meshUploads, 0) << "the near ball's copy stayed";
  r.gameObject().transform().setPosition({0, 1, 80});
  const test::Image again = renderImage();
  EXPECT_EQ(stats().meshUploads, 1) << "the far box uploaded again";
  EXPECT_EQ(again.rgba, farImage.rgba);
}

}  // namespace
}  // namespace bl
