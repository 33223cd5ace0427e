// Boxes and car-shaped bodies against triangle-mesh scenery: whatever their turn,
// on flat ground, on a slope, against a wall or on their roof, they rest on the
// surface, never pass through it, and report the part that touched.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics_test_support.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace bl::test {
namespace {

class BoxMeshTest : public PhysicsTest {
 protected:
  /// A 40 x 40 m grid of 2 m squares, turned by `slopeDegrees` about +X.
  void addGround(float slopeDegrees) {
    GameObject& o = engine->createObject("Ground");
    o.transform().setRotation(quatFromEuler({slopeDegrees, 0, 0}));
    std::vector<glm::vec3> pos;
    std::vector<uint32_t> idx;
    const int n = 20;
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x) pos.push_back({2.0f * x - 20.0f, 0.0f, 2.0f * z - 20.0f});
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
        idx.insert(idx.end(), {a, c, b, b, c, d});
      }
    o.addComponent<MeshCollider>(pos, idx);
    ground = &o;
  }
  /// Height of a point above the ground plane, along the ground's normal.
  float aboveGround(glm::vec3 p) const {
    glm::vec3 up = ground->transform().up();
    return glm::dot(p - ground->transform().position(), up);
  }
  GameObject* ground = nullptr;
};

TEST_F(BoxMeshTest, DroppedBoxesComeToRestOnTheSurface) {
  struct Case {
    const char* what;
    float slope;     // degrees
    glm::vec3 turn;  // the box's Euler angles, degrees
    glm::vec3 size;
  };
  const Case cases[] = {
      {"flat, square on", 0, {0, 0, 0}, {1, 0.5f, 2}},
      {"flat, turned and tipped", 0, {25, 40, 10}, {1.2f, 0.6f, 3}},
      {"on a 15-degree slope", 15, {0, 30, 0}, {1, 0.5f, 2}},
      {"thin plate", 0, {0, 0, 0}, {3, 0.1f, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.reset();
    engine = std::make_unique<Engine>();
    PhysicsWorld::install(*engine);
    addGround(c.slope);
    GameObject& box = engine->createObject("Box");
    box.transform().setPosition(ground->transform().up() * 2.0f);
    box.transform().setRotation(quatFromEuler(c.turn));
    box.addComponent<BoxCollider>(glm::vec3(0.0f), c.size);
    auto& body = box.addComponent<Rigidbody>();
    body.setMass(50.0f);
    body.setDrag(0.5f);
    body.setAngularDrag(0.5f);
    steps(200);  // 4 s: fallen, bounced, settled
    float lowest = 1e9f;
    for (int k = 0; k < 8; ++k) {
      glm::vec3 corner = 0.5f * c.size * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      lowest = std::min(lowest, aboveGround(box.transform().transformPoint(corner)));
    }
    EXPECT_NEAR(lowest, 0.0f, 0.06f) << "the lowest corner sits on the surface";
    EXPECT_GT(aboveGround(box.transform().position()), 0.0f) << "never through the ground";
  }
}

TEST_F(BoxMeshTest, ABoxDrivenAtAMeshWallStopsAtIt) {
  addGround(0);
  // A wall of two triangles across +Z at z = 10.
  GameObject& wall = engine->createObject("Wall");
  std::vector<glm::vec3> pos = {{-10, 0, 10}, {10, 0, 10}, {-10, 4, 10}, {10, 4, 10}};
  std::vector<uint32_t> idx = {0, 1, 2, 1, 3, 2};
  wall.addComponent<MeshCollider>(pos, idx);
  GameObject& box = engine->createObject("Box");
  box.transform().setPosition({0, 0.6f, 0});
  box.transform().setRotation(quatFromEuler({0, 20, 0}));
  box.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1.8f, 1.0f, 4.0f));
  auto& body = box.addComponent<Rigidbody>();
  body.setMass(1000.0f);
  body.setVelocity({0, 0, 15});
  steps(150);
  EXPECT_LT(box.transform().position().z, 10.0f) << "the box stays on its side of the wall";
  EXPECT_GT(box.transform().position().z, 7.0f) << "and it got there";
}

TEST_F(BoxMeshTest, ACarShapedBodyLandsOnItsRoofAndTheRoofIsWhatTouches) {
  addGround(0);
  auto& groundHooks = ground->addComponent<HookRecorder>();
  GameObject& car = engine->createObject("Car");
  car.transform().setPosition({0, 3, 0});
  car.transform().setRotation(quatFromEuler({0, 30, 180}));  // upside down
  GameObject& hull = engine->createObject("Hull", &car);
  hull.addComponent<BoxCollider>(glm::vec3(0, 0.5f, 0), glm::vec3(1.8f, 0.6f, 4.2f));
  GameObject& cabin = engine->createObject("Cabin", &car);
  auto& cabinBox = cabin.addComponent<BoxCollider>(glm::vec3(0, 1.2f, -0.3f), glm::vec3(1.4f, 0.7f, 2.0f));
  auto& body = car.addComponent<Rigidbody>();
  body.setMass(1200.0f);
  body.setAngularDrag(0.5f);
  steps(200);
  ASSERT_FALSE(groundHooks.collisions.empty());
  EXPECT_EQ(groundHooks.collisions.front().otherCollider, &cabinBox) << "the roof lands first";
  // At rest on the cabin's top: the car's origin hangs 1.55 m above the ground.
  EXPECT_NEAR(car.transform().position().y, 1.55f, 0.06f);
  EXPECT_LT(car.transform().up().y, -0.9f) << "still on its back";
}

}  // namespace
}  // namespace bl::test
