// The car templates: the exact child layout the dressing and the race walk, the
// starting state of their components, and distinct models and variants.
#include <set>

#include "car_fixture.h"
#include "cars/car_dressing.h"
#include "cars/check_if_car_is_moving_script.h"
#include "cars/user_input_driver.h"
#include "cars/wheel_effects.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/engine_sound.h"
#include "platform/vehiclekit/waypoint_progress_tracker.h"
#include "race/add_num_car_go_script.h"

namespace bl {
namespace {

using test::CarTest;
using namespace carlayout;
// A plain fixture of its own, because googletest wants a single fixture class per suite and the
// layout test below already uses a parameterised one.
class CarTemplates : public CarTest {};

// One parameter of the layout test. The test unpacks it by position, so the order of the fields
// matters.
struct LayoutCase {
  int model;
  CarRole role;
};

class CarTemplateLayout : public CarTest, public ::testing::WithParamInterface<LayoutCase> {};

// Walks a freshly built, undressed car by child index, the way the dressing reaches its parts.
// ASSERT guards a pointer or count that later lines rely on, and EXPECT lets the remaining checks
// still run.
TEST_P(CarTemplateLayout, KeepsTheChildLayoutAndStartsSwitchedOff) {
  const auto [model, role] = GetParam();
  GameObject& car = buildCarTemplate(model, role);
  const bool mine = role == CarRole::MyCar;

  // The tags are easy to misread: the car of role MyCar carries "MyCarTag", while an Enemy car
  // carries "Player".
  EXPECT_EQ(car.tag(), mine ? "MyCarTag" : "Player");
  EXPECT_EQ(car.parent(), nullptr);
  ASSERT_NE(car.getComponent<Rigidbody>(), nullptr);
  EXPECT_GE(car.getComponent<Rigidbody>()->mass(), 1200.0f);
  EXPECT_LE(car.getComponent<Rigidbody>()->mass(), 1800.0f);
  ASSERT_GE(car.childCount(), 8);

  GameObject* hubs = car.child(kWheelHubs);
  ASSERT_EQ(hubs->childCount(), 4);
  for (GameObject* hub : hubs->children()) {
    EXPECT_NE(hub->getComponent<AudioSource>(), nullptr) << hub->name();
    EXPECT_NE(hub->getComponent<WheelCollider>(), nullptr) << hub->name();
  }

  GameObject* visual = car.child(kVisualBody);
  ASSERT_EQ(visual->childCount(), 13);
  for (int w = kFirstWheel; w < kFirstWheel + 4; ++w) {
    GameObject* wheel = visual->child(w);
    ASSERT_EQ(wheel->childCount(), kTireVariants);
    // Tire variant 0 alone starts active, so a car that is never dressed still shows one tire on
    // each wheel.
    for (int v = 0; v < kTireVariants; ++v) EXPECT_EQ(wheel->child(v)->activeSelf(), v == 0);
  }
  GameObject* holder = visual->child(kAttachments);
  ASSERT_EQ(holder->childCount(), 3);
  EXPECT_EQ(holder->child(0)->childCount(), kLightVariants);
  EXPECT_EQ(holder->child(1)->childCount(), kBullbarVariants);
  // Lights and bullbars start with none shown, unlike tires. A dressing value of 0 means no part
  // and n means child n - 1, so light 3 is child 2, while tire 3 is child 3.
  for (GameObject* v : holder->child(0)->children()) EXPECT_FALSE(v->activeSelf());
  for (GameObject* v : holder->child(1)->children()) EXPECT_FALSE(v->activeSelf());
  EXPECT_FALSE(holder->child(2)->activeSelf());

  EXPECT_FALSE(car.child(kRamSphere)->activeSelf());
  ASSERT_NE(car.child(kFinishHidden)->child(0), nullptr);
  EXPECT_NE(car.child(kFinishHidden)->child(0)->child(0), nullptr);

  // The template comes with its behaviour off, so a car can be placed before it runs. The
  // fixture's releasedCar does so: it sets the position first and then enables the controller.
  EXPECT_FALSE(car.getComponent<VehicleController>()->enabled());
  EXPECT_FALSE(car.getComponent<EngineSound>()->enabled());
  EXPECT_FALSE(car.getComponent<checkIfCarIsMovingScript>()->enabled());
  // The role decides which driver is present at all: a car has either the user's input or the AI,
  // never both.
  if (mine) {
    ASSERT_NE(car.getComponent<UserInputDriver>(), nullptr);
    EXPECT_FALSE(car.getComponent<UserInputDriver>()->enabled());
    EXPECT_EQ(car.getComponent<AiDriver>(), nullptr);
  } else {
    ASSERT_NE(car.getComponent<AiDriver>(), nullptr);
    EXPECT_FALSE(car.getComponent<AiDriver>()->enabled());
    EXPECT_FALSE(car.getComponent<WaypointProgressTracker>()->enabled());
    EXPECT_EQ(car.getComponent<UserInputDriver>(), nullptr);
  }
  // The race's checkpoint cubes count the car by its body object: a lap counter
  // and a solid collider of its own, inside the hull so it never touches first.
  ASSERT_NE(car.getComponent<AddNumCarGoScript>(), nullptr);
  auto* core = car.getComponent<BoxCollider>();
  ASSERT_NE(core, nullptr);
  EXPECT_FALSE(core->isTrigger());
  auto* hull = car.child(0)->child(0)->getComponent<BoxCollider>();  // child 0: the hull boxes
  ASSERT_NE(hull, nullptr);
  const glm::vec3 coreMin = core->center() - core->size() * 0.5f;
  const glm::vec3 coreMax = core->center() + core->size() * 0.5f;
  // The core must lie strictly inside the hull on each axis. With a hull from -1 to 1, a core from
  // -0.9 to 0.9 passes, but one that reaches exactly 1 fails.
  for (int a = 0; a < 3; ++a) {
    EXPECT_GT(coreMin[a], hull->center()[a] - hull->size()[a] * 0.5f) << "axis " << a;
    EXPECT_LT(coreMax[a], hull->center()[a] + hull->size()[a] * 0.5f) << "axis " << a;
  }
  // The controller drives the hubs' wheels and moves the visual wheels.
  auto* vc = car.getComponent<VehicleController>();
  // Index i must mean the same wheel in all three controller arrays, in the hubs and in the visual
  // body: i = 2 pairs hub 2 with visual child kFirstWheel + 2. Reordering one list alone would
  // turn the wrong wheel.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(vc->m_WheelColliders[i].get(), hubs->child(i)->getComponent<WheelCollider>());
    EXPECT_EQ(vc->m_WheelMeshes[i].get(), visual->child(kFirstWheel + i));
    EXPECT_EQ(vc->m_WheelEffects[i].get(), hubs->child(i)->getComponent<WheelEffects>());
  }
}

// Both roles of each model, counted from kCarModelCount, so a newly added model gets the layout
// test without a change here.
std::vector<LayoutCase> allTemplates() {
  std::vector<LayoutCase> out;
  for (int m = 0; m < kCarModelCount; ++m) {
    out.push_back({m, CarRole::MyCar});
    out.push_back({m, CarRole::Enemy});
  }
  return out;
}
INSTANTIATE_TEST_SUITE_P(AllModels, CarTemplateLayout, ::testing::ValuesIn(allTemplates()));

// Joins the meshes' own bounds without applying object transforms. The `true` brings in
// switched-off objects, which the variants need because nearly all of them start inactive.
Bounds boundsOf(const GameObject& o) {
  Bounds b;
  for (auto* r : o.getComponentsInChildren<MeshRenderer>(true)) b.encapsulate(r->mesh->bounds());
  return b;
}

TEST_F(CarTemplates, ModelsHaveTheirOwnSilhouettes) {
  std::vector<Bounds> body;
  for (int m = 0; m < 5; ++m) {
    GameObject& car = buildCarTemplate(m);
    Bounds b;
    // Measures the first eight children of the visual body. Their renderers are used unchecked, so
    // each of these children needs a MeshRenderer with a mesh.
    for (int p = 0; p < 8; ++p)
      b.encapsulate(car.child(kVisualBody)->child(p)->getComponent<MeshRenderer>()->mesh->bounds());
    body.push_back(b);
  }
  // Heights are the top of each body in mesh space, indexed by model number. Model 0 has no height
  // check, only the length comparison along z at the end.
  const float height[5] = {body[0].max.y, body[1].max.y, body[2].max.y, body[3].max.y, body[4].max.y};
  EXPECT_GT(height[3], height[2]);  // the minibus stands tallest
  EXPECT_GT(height[2], height[1]);  // the pickup over the coupes
  EXPECT_LT(height[1], 1.4f);       // both coupes are low
  EXPECT_LT(height[4], 1.4f);
  EXPECT_LT(body[0].max.z - body[0].min.z, body[2].max.z - body[2].min.z);  // the buggy is short
}

TEST_F(CarTemplates, EveryVariantDiffersFromItsSiblings) {
  GameObject& car = buildCarTemplate(1);
  GameObject* visual = car.child(kVisualBody);
  // A variant's fingerprint is its triangle count and the six limits of its box, compared exactly.
  // Two variants of 120 triangles in the same box count as equal even if their colours differ.
  auto signature = [](const GameObject& o) {
    Bounds b = boundsOf(o);
    int tris = 0;
    for (auto* r : o.getComponentsInChildren<MeshRenderer>(true)) tris += r->mesh->triangleCount();
    return std::tuple(tris, b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z);
  };
  auto expectDistinct = [&](const GameObject& group, const char* what) {
    // The set's insert reports false in `second` when an equal signature is already there, so the
    // failure names the later of two matching variants.
    std::set<decltype(signature(group))> seen;
    for (GameObject* v : group.children()) {
      EXPECT_GT(std::get<0>(signature(*v)), 0) << what << " " << v->name() << " draws nothing";
      EXPECT_TRUE(seen.insert(signature(*v)).second) << what << " " << v->name() << " looks like another";
    }
  };
  // The first wheel stands for all four here. In the attachments holder, child 0 groups the lights
  // and child 1 the bullbars.
  expectDistinct(*visual->child(kFirstWheel), "tire");
  expectDistinct(*visual->child(kAttachments)->child(0), "light");
  expectDistinct(*visual->child(kAttachments)->child(1), "bullbar");
}

}  // namespace
}  // namespace bl
