// Objects sharing a mesh go out as instanced draws: fewer calls, the very
// same picture.
#include <gtest/gtest.h>

#include "platform/render/render_shaders.h"
#include "render_fixture.h"

namespace bl {
namespace {

using test::Image;

// Pixels whose colour differs by more than one level in any channel.
int differingPixels(const Image& a, const Image& b) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int{a.rgba[i + c]} - int{b.rgba[i + c]}) > 1) {
        ++n;
        break;
      }
  return n;
}

class InstancedDraw : public test::RenderTest {
 protected:
  void TearDown() override {
    if (renderer()) renderer()->setInstancing(true);
    test::RenderTest::TearDown();
  }
  struct Frame {
    Image image;
    RenderStats stats;
  };
  Frame renderWith(bool instancing) {
    renderer()->setInstancing(instancing);
    Image img = renderImage();
    return {img, stats()};
  }
};

// More boxes of one mesh than one draw carries, turned and stretched every
// which way (the normals follow each box's own matrix), casting shadows on a
// floor, with a second material on the same mesh.
TEST_F(InstancedDraw, SameMeshObjectsDrawInFewCallsAndLookTheSame) {
  addSky();
  addSun({45, 60, 0});
  addBox({0, -0.5f, 10}, {80, 1, 80}, {0.6f, 0.6f, 0.6f, 1}, true);
  MeshBuilder b;
  b.addBox({0, 0, 0}, {1, 1, 1}, glm::vec4(1));
  std::shared_ptr<Mesh> shared = b.build();
  auto red = makeMaterial({0.9f, 0.2f, 0.1f, 1});
  auto blue = makeMaterial({0.1f, 0.3f, 0.9f, 1});
  constexpr int kRed = shaders::kMaxInstances + 6, kBlue = 3;
  for (int i = 0; i < kRed + kBlue; ++i) {
    GameObject& o = engine->createObject("Box");
    o.transform().setPosition({static_cast<float>(i % 6) * 2.2f - 5.5f, 0.8f, static_cast<float>(i / 6) * 2.5f + 2});
    o.transform().setEulerAngles({static_cast<float>(i * 17 % 40), static_cast<float>(i * 37), 0});
    o.transform().setLocalScale({0.6f + 0.1f * static_cast<float>(i % 4), 0.8f, 1.2f - 0.1f * static_cast<float>(i % 3)});
    auto& r = o.addComponent<MeshRenderer>(shared, i < kRed ? red : blue);
    r.castShadow = true;
  }
  Camera& c = addCamera({0, 7, -6}, {38, 0, 0});
  c.gameObject().setTag("MainCamera");

  const Frame single = renderWith(false);
  const Frame batched = renderWith(true);
  EXPECT_EQ(differingPixels(single.image, batched.image), 0);
  EXPECT_EQ(batched.stats.triangles, single.stats.triangles);
  EXPECT_EQ(batched.stats.objectsDrawn, kRed + kBlue);
  EXPECT_EQ(single.stats.objectsDrawn, kRed + kBlue);
  // Shadow pass: the 25 casters of one mesh in two draws (16 + 9). Lit: a
  // draw per material and lit build (shadowed or not), the red a second
  // one when its 22 split over 16.
  EXPECT_EQ(single.stats.shadowDraws, kRed + kBlue);
  EXPECT_EQ(batched.stats.shadowDraws, 2);
  EXPECT_EQ(single.stats.objectDraws, kRed + kBlue);
  EXPECT_LE(batched.stats.objectDraws, 6);
  EXPECT_EQ(single.stats.drawCalls - batched.stats.drawCalls,
            (single.stats.shadowDraws - batched.stats.shadowDraws) +
                (single.stats.objectDraws - batched.stats.objectDraws));

  // Instancing off draws each object on its own again.
  EXPECT_EQ(renderWith(false).stats.drawCalls, single.stats.drawCalls);
}

}  // namespace
}  // namespace bl
