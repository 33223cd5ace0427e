// Wheels keep the track triangles near a car between steps: whatever happens to
// the scenery (moved, tilted, rescaled, switched off, added), each wheel must
// still find exactly the ground a plain ray test finds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "physics_test_support.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/physics.h"
#include "test_car.h"

namespace bl::test {
namespace {

/// Height of the bumpy test terrain at (x, z), m.
float bumps(float x, float z) { return 0.15f * std::sin(x * 0.35f) * std::cos(z * 0.27f) + 0.01f * x; }

class WheelGroundTest : public PhysicsTest {
 protected:
  /// A square mesh tile of 1 m cells over [x0, x0 + size] × [z0, z0 + size] of
  /// the world, following `height`; its object turned by `yawDegrees`, with the
  /// vertices given in that turned frame.
  GameObject& tile(const std::string& name, float x0, float z0, float size,
                   const std::function<float(float, float)>& height, float yawDegrees = 0.0f) {
    GameObject& o = engine->createObject(name);
    o.transform().setEulerAngles({0, yawDegrees, 0});
    const int n = static_cast<int>(size);
    std::vector<glm::vec3> pos;
    std::vector<uint32_t> idx;
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j <= n; ++j) {
        float x = x0 + float(i), z = z0 + float(j);
        pos.push_back(o.transform().inverseTransformPoint({x, height(x, z), z}));
      }
    auto at = [n](int i, int j) { return uint32_t(i * (n + 1) + j); };
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        idx.insert(idx.end(),
                   {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    o.addComponent<MeshCollider>(pos, idx);
    return o;
  }

  /// Each wheel's ray as the wheel casts it, from the poses before the step.
  struct Ray {
    glm::vec3 from, dir;
    float length;
  };
  std::vector<Ray> wheelRays(const TestCar& car) const {
    std::vector<Ray> rays;
    glm::vec3 down = -(car.body->rotation() * glm::vec3(0, 1, 0));
    for (auto* w : car.wheels)
      rays.push_back({w->transform().position(), down, w->suspensionDistance + w->radius});
    return rays;
  }

  /// Steps once and checks every wheel against a plain ray test of the world.
  void stepAndCompare(const TestCar& car, const std::string& when) {
    std::vector<Ray> rays = wheelRays(car);
    steps(1);
    for (size_t i = 0; i < rays.size(); ++i) {
      RaycastHit expected;
      bool hits = Physics::raycast(rays[i].from, rays[i].dir, rays[i].length, expected);
      WheelHit hit;
      ASSERT_EQ(car.wheels[i]->getGroundHit(hit), hits) << "wheel " << i << " " << when;
      if (!hits) continue;
      EXPECT_EQ(hit.collider, expected.collider) << "wheel " << i << " " << when;
      EXPECT_LT(glm::length(hit.point - expected.point), 1e-3f) << "wheel " << i << " " << when;
      EXPECT_LT(glm::length(hit.normal - expected.normal), 1e-3f) << "wheel " << i << " " << when;
    }
  }
};

TEST_F(WheelGroundTest, FollowsEveryChangeToTheMeshUnderARestingCar) {
  GameObject& floor = tile("Floor", -20, -20, 40, [](float, float) { return 0.04f; });
  TestCar car = makeTestCar(*engine, {0, 0.5f, 0});
  steps(100);
  ASSERT_TRUE(car.wheels[0]->isGrounded());

  GameObject* plate = nullptr;
  GameObject* board = nullptr;
  struct Case {
    const char* what;
    std::function<void()> change;
    bool grounded;
    const char* ground;
    float y;  // expected height of the contact under the wheels, m
  };
  const Case cases[] = {
      {"raised",
       [&] {
         floor.transform().setPosition({0, 0.04f, 0});
       },
       true, "Floor", 0.08f},
      {"shifted sideways",
       [&] {
         floor.transform().setPosition({0.5f, 0.04f, 0.3f});
       },
       true, "Floor", 0.08f},
      {"stretched upwards",
       [&] {
         floor.transform().setLocalScale({1, 2, 1});
       },
       true, "Floor", 0.12f},
      {"switched off", [&] { floor.getComponent<MeshCollider>()->setEnabled(false); }, false, nullptr, 0},
      {"switched on",
       [&] {
         floor.getComponent<MeshCollider>()->setEnabled(true);
         car.root->transform().setPosition({0, 0.6f, 0});
         car.body->setVelocity(glm::vec3(0.0f));
       },
       true, "Floor", 0.12f},
      {"covered by a new plate",
       [&] { plate = &tile("Plate", -5, -5, 10, [](float, float) { return 0.16f; }); }, true, "Plate", 0.16f},
      {"plate removed",
       [&] {
         engine->destroy(*plate);
         steps(1);  // objects go at the end of the frame
       },
       true, "Floor", 0.12f},
      // Bodies are not scenery: nothing watched changes when one slides in.
      {"a kinematic board slid under",
       [&] {
         board = &engine->createObject("Board");
         board->transform().setPosition({0, 0.15f, 0});
         board->addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(10, 0.1f, 10));
         board->addComponent<Rigidbody>().setKinematic(true);
       },
       true, "Board", 0.2f},
      {"board lifted",
       [&] {
         board->transform().setPosition({0, 0.25f, 0});
       },
       true, "Board", 0.3f},
      {"board removed",
       [&] {
         engine->destroy(*board);
         steps(40);  // gone at the end of the frame; the car drops back onto the floor
       },
       true, "Floor", 0.12f},
  };
  for (const Case& c : cases) {
    c.change();
    stepAndCompare(car, c.what);
    for (auto* w : car.wheels) {
      WheelHit hit;
      ASSERT_EQ(w->getGroundHit(hit), c.grounded) << c.what;
      if (!c.grounded) continue;
      EXPECT_EQ(hit.collider->gameObject().name(), c.ground) << c.what;
      EXPECT_NEAR(hit.point.y, c.y, 0.01f) << c.what;
    }
    steps(30);
  }
}

// A car far out on a long flat box (a road strip 40 m by 6 km) stands on all four
// wheels and drives straight: Bullet's own ray test missed such a box under two
// of its wheels, and the car tipped, wandered and left the strip.
TEST_F(WheelGroundTest, ALongFlatBoxCarriesEveryWheel) {
  GameObject& strip = engine->createObject("Strip");
  strip.addComponent<BoxCollider>(glm::vec3(0, -0.5f, 0), glm::vec3(40, 1, 6000));
  TestCar car = makeTestCar(*engine, {0, 0.6f, -2800});
  steps(50);
  for (int i = 0; i < 300; ++i) {
    car.setMotor(700.0f);
    stepAndCompare(car, "step " + std::to_string(i));
    if (HasFatalFailure()) return;
    for (auto* w : car.wheels) ASSERT_TRUE(w->isGrounded()) << "step " << i;
  }
  glm::vec3 end = car.root->transform().position();
  EXPECT_GT(end.z, -2780.0f) << "it drove";
  EXPECT_LT(std::fabs(end.x), 0.5f) << "straight on";
}

TEST_F(WheelGroundTest, DrivingOverTiledBumpsFindsWhatARayTestFinds) {
  // Tiles meet along shared edges; the middle one sits in a turned frame, so
  // its triangles are tested in that frame rather than by a plain shift.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      tile("Tile" + std::to_string(i) + std::to_string(j), -30.0f + 20.0f * float(i), -30.0f + 20.0f * float(j),
           20, bumps, i == 1 && j == 1 ? 90.0f : 0.0f);

  TestCar car = makeTestCar(*engine, {0, bumps(0, 0) + 0.6f, -25});
  steps(50);
  int grounded = 0;
  for (int i = 0; i < 300; ++i) {
    // A gentle S across the tiles at up to 15 m/s.
    car.setSteer(3.0f * std::sin(float(i) * 0.03f));
    car.setMotor(std::clamp((15.0f - car.forwardSpeed()) * 300.0f, 0.0f, 700.0f));
    if (i == 150) {
      // The tile under the car moves while it drives on it.
      glm::vec3 p = car.root->transform().position();
      std::string name = "Tile" + std::to_string(int(std::floor((p.x + 30.0f) / 20.0f))) +
                         std::to_string(int(std::floor((p.z + 30.0f) / 20.0f)));
      if (GameObject* under = engine->find(name)) under->transform().setPosition({0, 0.05f, 0});
    }
    stepAndCompare(car, "step " + std::to_string(i));
    if (HasFatalFailure()) return;
    grounded += car.wheels[2]->isGrounded();
  }
  EXPECT_GT(grounded, 240) << "the car drove on the tiles, not through the air";
  glm::vec3 end = car.root->transform().position();
  EXPECT_GT(end.z, 15.0f) << "and across them";
  EXPECT_LT(std::fabs(end.x), 20.0f);
}

}  // namespace
}  // namespace bl::test
