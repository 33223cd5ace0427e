// Tracks are built from many static pieces (mesh tiles, boxes) grouped under
// parent objects: wheels must find the nearest piece under each of them, and
// moving any object of a piece's parent chain must move the piece.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_test_support.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "test_car.h"

namespace bl::test {
namespace {

class GroundPiecesTest : public PhysicsTest {
 protected:
  /// Flat two-triangle mesh over [x0, x1] × [z0, z1] at height y.
  GameObject& flatMesh(const char* name, float x0, float x1, float z0, float z1, float y) {
    GameObject& o = engine->createObject(name);
    std::vector<glm::vec3> pos = {{x0, y, z0}, {x1, y, z0}, {x0, y, z1}, {x1, y, z1}};
    std::vector<uint32_t> idx = {0, 2, 1, 1, 2, 3};
    o.addComponent<MeshCollider>(pos, idx);
    return o;
  }
};

TEST_F(GroundPiecesTest, EachWheelRestsOnTheNearestPieceBelowIt) {
  flatMesh("LeftTile", -10, 0, -10, 10, 0.0f);
  flatMesh("RightTile", 0, 10, -10, 10, 0.1f);
  // Over the left tile under the front-left wheel: nearer, so it must win.
  flatMesh("Plate", -1.5f, -0.2f, 0.6f, 2.0f, 0.15f);
  // A box on the right tile under the rear-right wheel.
  engine->createObject("Block").addComponent<BoxCollider>(glm::vec3(0.8f, 0.06f, -1.3f),
                                                          glm::vec3(1.2f, 0.12f, 1.2f));
  // Another car beside this one: its wheel rays share the world, not the pieces' answer.
  makeTestCar(*engine, {5, 0.7f, 0});
  TestCar car = makeTestCar(*engine, {0, 0.7f, 0});
  steps(100);

  struct Expect {
    const char* ground;
    float y;
  };
  const Expect expected[4] = {{"Plate", 0.15f}, {"RightTile", 0.1f}, {"LeftTile", 0.0f}, {"Block", 0.12f}};
  for (int i = 0; i < 4; ++i) {
    WheelHit hit;
    ASSERT_TRUE(car.wheels[i]->getGroundHit(hit)) << "wheel " << i;
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().name(), expected[i].ground) << "wheel " << i;
    EXPECT_NEAR(hit.point.y, expected[i].y, 0.005f) << "wheel " << i;
    EXPECT_GT(hit.normal.y, 0.99f);
  }
}

TEST_F(GroundPiecesTest, MovingAnyObjectOfTheParentChainMovesThePiece) {
  GameObject& scenery = engine->createObject("Scenery");
  GameObject& group = engine->createObject("Group", &scenery);
  GameObject& other = engine->createObject("Other", &scenery);
  GameObject* tiles[3] = {&engine->createObject("TileA", &group), &engine->createObject("TileB", &group),
                          &engine->createObject("TileC", &other)};
  for (int i = 0; i < 3; ++i) {
    tiles[i]->transform().setPosition({10.0f * i, 0, 0});
    tiles[i]->addComponent<BoxCollider>(glm::vec3(0, -0.5f, 0), glm::vec3(4, 1, 4));
  }
  steps(1);

  auto topAt = [](float x) {
    RaycastHit hit;
    return Physics::raycast({x, 10, 0}, {0, -1, 0}, 50.0f, hit) ? hit.point.y : -100.0f;
  };
  struct Case {
    GameObject* moved;
    bool lifts[3];  // which tiles must follow
  };
  const Case cases[] = {
      {tiles[0], {true, false, false}},
      {&group, {true, true, false}},
      {&other, {false, false, true}},
      {&scenery, {true, true, true}},
  };
  for (const Case& c : cases) {
    glm::vec3 rest = c.moved->transform().position();
    c.moved->transform().setPosition(rest + glm::vec3(0, 3, 0));
    steps(1);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(topAt(10.0f * i), c.lifts[i] ? 3.0f : 0.0f, 0.01f)
          << tiles[i]->name() << " after moving " << c.moved->name();
    c.moved->transform().setPosition(rest);
    steps(1);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(topAt(10.0f * i), 0.0f, 0.01f) << tiles[i]->name() << " back after " << c.moved->name();
  }
}

TEST_F(GroundPiecesTest, ReparentedOrRelayeredPiecesAreSeenAtOnce) {
  // Resting scenery is not polled every step: a new parent chain or a new layer
  // must still reach the world by the next step.
  GameObject& low = engine->createObject("Low");
  GameObject& high = engine->createObject("High");
  high.transform().setPosition({0, 5, 0});
  GameObject& tile = engine->createObject("Tile", &low);
  tile.addComponent<BoxCollider>(glm::vec3(0, -0.5f, 0), glm::vec3(4, 1, 4));
  steps(3);
  auto topAt = [](int layerMask) {
    RaycastHit hit;
    return Physics::raycast({0, 20, 0}, {0, -1, 0}, 50.0f, hit, layerMask) ? hit.point.y : -100.0f;
  };
  EXPECT_NEAR(topAt(-1), 0.0f, 0.01f);

  tile.setParent(&high, /*keepWorld=*/false);
  steps(1);
  EXPECT_NEAR(topAt(-1), 5.0f, 0.01f) << "after moving under the raised parent";
  high.transform().setPosition({0, 2, 0});
  low.transform().setPosition({0, -3, 0});  // the old parent no longer carries it
  steps(1);
  EXPECT_NEAR(topAt(-1), 2.0f, 0.01f) << "after moving the new parent";

  tile.setLayer(4);
  steps(1);
  EXPECT_NEAR(topAt(~(1 << 4)), -100.0f, 0.01f) << "layer 4 masked out";
  EXPECT_NEAR(topAt(1 << 4), 2.0f, 0.01f);

  // Parked where it already is, every step: nothing to redo, nothing lost.
  for (int i = 0; i < 3; ++i) {
    high.transform().setPosition({0, 2, 0});
    steps(1);
  }
  EXPECT_NEAR(topAt(-1), 2.0f, 0.01f);
}

}  // namespace
}  // namespace bl::test
