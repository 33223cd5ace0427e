// Race cars' wheels far away are drawn from plain tires of the same outline:
// seen from the side, as cars passing are, each far tire covers what the
// detailed one covers and shows about the same colour, in far fewer triangles.
#include <optional>

#include "car_fixture.h"
#include "cars/car_layout.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/cars/car_model_meshes.h"
#include "scenes/cars/car_shape.h"

namespace bl {
namespace {

using test::CarTest;

// The colour of the mesh at (y, z) seen along the axle from the wheel's outer
// side (`outward` +1: from +x), or none where it shows nothing.
std::optional<glm::vec4> seenFromSide(const Mesh& m, float y, float z, float outward) {
  std::optional<glm::vec4> seen;
  float frontmost = -1e9f;
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                    c = m.positions[m.indices[t + 2]];
    const glm::vec2 p{y, z}, pa{a.y, a.z}, pb{b.y, b.z}, pc{c.y, c.z};
    auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
    const float area = cross(pb - pa, pc - pa);
    if (std::fabs(area) < 1e-9f) continue;  // edge on
    const float wb = cross(p - pa, pc - pa) / area, wc = cross(pb - pa, p - pa) / area, wa = 1 - wb - wc;
    if (wa < 0 || wb < 0 || wc < 0) continue;
    const float x = outward * (wa * a.x + wb * b.x + wc * c.x);
    if (x > frontmost) {
      frontmost = x;
      seen = m.colors[m.indices[t]];
    }
  }
  return seen;
}

struct SideView {
  double coveredShare = 0;  // of the samples either tire covers that both cover
  glm::vec4 meanColor{0};   // of what the far tire's samples show, over the common ones
  glm::vec4 nearMean{0};
};

SideView compareSideViews(const Mesh& nearTire, const Mesh& farTire, float r, float outward) {
  constexpr int kSteps = 48;
  int either = 0, both = 0;
  SideView v;
  for (int i = 0; i < kSteps; ++i)
    for (int j = 0; j < kSteps; ++j) {
      const float y = (static_cast<float>(i) + 0.5f) / kSteps * 2.4f * r - 1.2f * r;
      const float z = (static_cast<float>(j) + 0.5f) / kSteps * 2.4f * r - 1.2f * r;
      auto n = seenFromSide(nearTire, y, z, outward), f = seenFromSide(farTire, y, z, outward);
      if (n || f) ++either;
      if (n && f) {
        ++both;
        v.nearMean += *n;
        v.meanColor += *f;
      }
    }
  v.coveredShare = either ? static_cast<double>(both) / either : 0.0;
  if (both) {
    v.nearMean /= static_cast<float>(both);
    v.meanColor /= static_cast<float>(both);
  }
  return v;
}

TEST(FarTires, EveryFarTireHasTheOutlineAndColourOfItsTireInUnderHalfTheTriangles) {
  for (int model = 0; model < kCarModelCount; ++model) {
    const CarModelMeshes& m = carModelMeshes(model);
    const float r = carShape(model).wheelRadius;
    for (int side = 0; side < 2; ++side)
      for (int v = 0; v < carlayout::kTireVariants; ++v) {
        SCOPED_TRACE(testing::Message() << "model " << model << ", tire " << v << ", side " << side);
        const Mesh& nearTire = *m.tires[side][v];
        const Mesh& farTire = *m.farTires[side][v];
        EXPECT_LE(farTire.triangleCount() * 5, nearTire.triangleCount() * 2);
        // Bounds: the same round within 2.5 cm; across, the hub caps that
        // stand a few centimetres proud are left out.
        const Bounds nb = nearTire.bounds(), fb = farTire.bounds();
        for (int k = 0; k < 3; ++k) {
          const float tolerance = k == 0 ? 0.08f : 0.025f;
          EXPECT_NEAR(fb.min[k], nb.min[k], tolerance) << "axis " << k;
          EXPECT_NEAR(fb.max[k], nb.max[k], tolerance) << "axis " << k;
        }
        const SideView view = compareSideViews(nearTire, farTire, r, side == 0 ? -1.0f : 1.0f);
        // The mud tire's tread blocks stand apart, a ring of teeth no plain tire follows.
        EXPECT_GT(view.coveredShare, v == 1 ? 0.85 : 0.93);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(view.meanColor[c], view.nearMean[c], 0.1f) << "channel " << c;
      }
  }
}

class FarTireCars : public CarTest {};

TEST_F(FarTireCars, EveryRaceCarTireCarriesItsFarTire) {
  for (int model = 0; model < kCarModelCount; ++model) {
    GameObject& car = buildCarTemplate(model, CarRole::Enemy);
    GameObject* visual = car.child(carlayout::kVisualBody);
    ASSERT_NE(visual, nullptr);
    for (int w = carlayout::kFirstWheel; w < carlayout::kFirstWheel + carlayout::kWheelCount; ++w)
      for (const MeshRenderer* r : visual->child(w)->getComponentsInChildren<MeshRenderer>(true)) {
        ASSERT_NE(r->farMesh, nullptr) << r->gameObject().name();
        EXPECT_EQ(r->farFrom, kFarTireFrom);
        EXPECT_LT(r->farMesh->triangleCount(), r->mesh->triangleCount());
      }
  }
}

}  // namespace
}  // namespace bl
