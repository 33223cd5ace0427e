// A dressed car draws its rigid parts as one mesh a material: the same world
// triangles as the parts it replaces, none of the variants left off, and the
// objects the game addresses by child index all still there.
#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "car_fixture.h"
#include "cars/car_body_merge.h"
#include "cars/car_dressing.h"
#include "cars/car_layout.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

namespace bl {
namespace {

using test::CarTest;
using namespace carlayout;

// One drawn triangle: its world corners and colours (rounded, so the same
// triangle through another chain of matrices compares equal), its material
// and whether it casts a shadow.
using Triangle = std::tuple<const Material*, bool, std::array<long, 21>>;

long snap(float v) { return std::lround(v * 1000.0f); }

std::vector<Triangle> drawnTriangles(const GameObject& car) {
  std::vector<Triangle> out;
  for (const MeshRenderer* r : car.getComponentsInChildren<MeshRenderer>()) {
    if (!r->isActiveAndEnabled()) continue;
    const glm::mat4 m = r->gameObject().transform().localToWorld();
    const Mesh& mesh = *r->mesh;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      std::array<long, 21> key{};
      for (int k = 0; k < 3; ++k) {
        const uint32_t i = mesh.indices[t + static_cast<size_t>(k)];
        const glm::vec3 p = glm::vec3(m * glm::vec4(mesh.positions[i], 1.0f));
        const glm::vec4 c = mesh.colors[i];
        const long v[7] = {snap(p.x), snap(p.y), snap(p.z), snap(c.r), snap(c.g), snap(c.b), snap(c.a)};
        std::copy(v, v + 7, key.begin() + 7 * k);
      }
      out.emplace_back(r->material.get(), r->castShadow, key);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

int liveRenderers(const GameObject& o) {
  int n = 0;
  for (const MeshRenderer* r : o.getComponentsInChildren<MeshRenderer>()) n += r->isActiveAndEnabled() ? 1 : 0;
  return n;
}

// What a dressing shows, by switching objects on and off only: the car as it
// was drawn before its parts were merged.
void showUnmerged(GameObject& car, const CarDressing& d) {
  GameObject* visual = car.child(kVisualBody);
  for (int w = kFirstWheel; w < kFirstWheel + kWheelCount; ++w)
    for (int v = 0; v < kTireVariants; ++v) visual->child(w)->child(v)->setActive(v == d.tire);
  GameObject* holder = visual->child(kAttachments);
  for (int v = 0; v < kLightVariants; ++v) holder->child(kLights)->child(v)->setActive(v == d.light - 1);
  for (int v = 0; v < kBullbarVariants; ++v) holder->child(kBullbars)->child(v)->setActive(v == d.bullbar - 1);
  holder->child(kExtra)->setActive(d.others == 1);
}

struct MergeCase {
  int model;
  CarDressing dressing;
};

class CarBodyMerge : public CarTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(CarBodyMerge, DrawsTheSameTrianglesAsTheSeparateParts) {
  const MergeCase& c = GetParam();
  GameObject& merged = buildCarTemplate(c.model, CarRole::Enemy);
  GameObject& parts = buildCarTemplate(c.model, CarRole::Enemy);
  for (GameObject* car : {&merged, &parts})
    car->transform().setPositionAndRotation({3, 1, -7}, quatFromEuler({0, 30, 0}));
  dressCarBody(merged, c.dressing);
  showUnmerged(parts, c.dressing);
  frames(1);  // the dressing's removals

  EXPECT_EQ(drawnTriangles(merged), drawnTriangles(parts));
  // Body and attachments: one paint renderer and one lamp renderer; a wheel each.
  EXPECT_EQ(liveRenderers(*merged.child(kVisualBody)), 2 + kWheelCount);
  EXPECT_LT(liveRenderers(merged), liveRenderers(parts));
}

INSTANTIATE_TEST_SUITE_P(Dressings, CarBodyMerge,
                         ::testing::Values(MergeCase{0, {0, 0, 0, 0}}, MergeCase{1, {1, 3, 1, 1}},
                                           MergeCase{2, {8, 5, 5, 0}}, MergeCase{3, {4, 2, 0, 1}},
                                           MergeCase{4, {3, 1, 2, 1}}));

TEST_F(CarTest, MergedBodyStillHidesWithItsObjectAndMergesOnce) {
  GameObject& car = buildCarTemplate(2, CarRole::MyCar);
  dressCarBody(car, {2, 0, 3, 1});
  frames(1);
  const auto before = drawnTriangles(car);
  EXPECT_EQ(mergeCarBodyMeshes(*car.child(kVisualBody)), 0) << "a second merge finds nothing to fold";
  EXPECT_EQ(drawnTriangles(car), before);

  car.child(kVisualBody)->setActive(false);
  EXPECT_EQ(liveRenderers(*car.child(kVisualBody)), 0);
  car.child(kVisualBody)->setActive(true);
  EXPECT_EQ(drawnTriangles(car), before);
}

// Something hidden when the body is merged stays out of the merged mesh.
TEST_F(CarTest, APartHiddenAtMergeTimeIsLeftOut) {
  GameObject& car = buildCarTemplate(1, CarRole::MyCar);
  GameObject* visual = car.child(kVisualBody);
  GameObject* holder = visual->child(kAttachments);
  holder->child(kExtra)->setActive(true);
  holder->setActive(false);
  const auto hidden = drawnTriangles(car);
  mergeCarBodyMeshes(*visual);
  holder->setActive(true);  // the attachments' own renderers were not switched off
  EXPECT_NE(drawnTriangles(car), hidden);
  holder->setActive(false);
  EXPECT_EQ(drawnTriangles(car), hidden);
}

// Cars of one model and dressing share their merged meshes, and the meshes go
// with the last car that shows them: a long run that meets every dressing
// keeps only what is on the road.
TEST_F(CarTest, MergedMeshesAreSharedWhileShownAndFreedAfter) {
  auto meshesOf = [](const GameObject& car, bool liveOnly) {
    std::vector<const Mesh*> out;
    for (const MeshRenderer* r : car.getComponentsInChildren<MeshRenderer>())
      if (r->mesh && (!liveOnly || r->isActiveAndEnabled())) out.push_back(r->mesh.get());
    std::sort(out.begin(), out.end());
    return out;
  };
  const CarDressing dressing{5, 2, 4, 1};
  GameObject& first = buildCarTemplate(3, CarRole::Enemy);
  GameObject& second = buildCarTemplate(3, CarRole::Enemy);
  GameObject& unmerged = buildCarTemplate(3, CarRole::Enemy);
  dressCarBody(first, dressing);
  dressCarBody(second, dressing);
  showUnmerged(unmerged, dressing);
  frames(1);
  const std::vector<const Mesh*> parts = meshesOf(unmerged, false);
  std::vector<std::weak_ptr<Mesh>> merged;
  for (const MeshRenderer* r : first.getComponentsInChildren<MeshRenderer>())
    if (r->isActiveAndEnabled() && !std::binary_search(parts.begin(), parts.end(), r->mesh.get()))
      merged.push_back(r->mesh);
  ASSERT_FALSE(merged.empty());
  EXPECT_EQ(meshesOf(first, true), meshesOf(second, true)) << "the same dressing merges once";

  engine->destroy(first);
  frames(1);
  for (const auto& m : merged) EXPECT_FALSE(m.expired()) << "still shown by the second car";
  engine->destroy(second);
  frames(1);
  for (const auto& m : merged) EXPECT_TRUE(m.expired()) << "kept after its last car went";
}

}  // namespace
}  // namespace bl
