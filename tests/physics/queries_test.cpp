/*
 * Casts rays and swept spheres into small scenes and checks what comes back: whether anything was
 * hit, which object, collider and body, and the distance, point and normal. The queries are static
 * calls that take no world, so each test first builds its objects through the fixture's engine and
 * then asks. Expected distances are measured to a box's near face, half its thickness before its
 * centre. Steps are run only where a test moves, turns or destroys something between queries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_test_support.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bl::test {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  // The box is 1 m thick, so its near face lies at z - 0.5: a wall at 5 is met at 4.5 by a ray
  // from the origin along +Z.
  GameObject& wall(const char* name, float z, int layer, bool trigger = false) {
    GameObject& o = engine->createObject(name);
    o.setLayer(layer);
    o.transform().setPosition({0, 0, z});
    o.addComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(6, 6, 1)).setTrigger(trigger);
    return o;
  }
};

TEST_F(QueryTest, SphereSweepIgnoresLayerEightWithTheRocketMask) {
  wall("Layer8Wall", 5, 8);
  GameObject& behind = wall("Behind", 12, 0);
  // Has no collider, so although it stands inside the far wall it can never be the hit.
  GameObject& target = engine->createObject("Car");
  target.transform().setPosition({0, 0, 12});
  RaycastHit hit;
  ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 50.0f, hit));
  EXPECT_EQ(hit.object->name(), "Layer8Wall") << "every layer by default";
  // -257 is ~(1 << 8), every bit set but that of layer 8. The sweep passes the wall at 5 and meets
  // the face at 11.5, where the centre has travelled 11.5 - 0.5 = 11.
  ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 50.0f, hit, -257));
  EXPECT_EQ(hit.object, &behind);
  EXPECT_NEAR(hit.distance, 11.0f, 0.05f) << "sphere centre stops radius short of the face";
  EXPECT_NEAR(hit.point.z, 11.5f, 0.05f);
  EXPECT_LT(hit.normal.z, -0.9f);
  EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f, hit, -257)) << "out of reach";
}

TEST_F(QueryTest, RaycastFindsBodiesAndHonoursTriggersAndMasks) {
  wall("Trigger", 3, 0, true);
  GameObject& car = engine->createObject("Car");
  car.transform().setPosition({0, 0, 8});
  // The collider sits on a child while the body goes on the parent, so a hit must name the child
  // as its object and still find the parent's Rigidbody.
  GameObject& shell = engine->createObject("Shell", &car);
  shell.setLayer(3);
  auto& shellCol = shell.addComponent<BoxCollider>();
  auto& rb = car.addComponent<Rigidbody>();
  rb.setUseGravity(false);

  struct Case {
    int mask;
    bool hitTriggers;
    const char* expect;  // nullptr: no hit
  };
  // The trigger's face is at 2.5, ahead of the shell's at 7.5, so it wins only when triggers are
  // asked for and its layer 0 is in the mask. The third case masks out the shell and skips the
  // trigger, leaving nothing; the last allows triggers but masks this one out by layer.
  const Case cases[] = {
      {-1, false, "Shell"},
      {-1, true, "Trigger"},
      {~(1 << 3), false, nullptr},
      {1 << 3, true, "Shell"},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // The direction has length 2 on purpose: callers need not normalise it.
    bool got = Physics::raycast({0, 0, 0}, {0, 0, 2}, 100.0f, hit, c.mask, c.hitTriggers);
    if (!c.expect) {
      EXPECT_FALSE(got) << "mask " << c.mask;
      continue;
    }
    ASSERT_TRUE(got) << "mask " << c.mask;
    EXPECT_EQ(hit.object->name(), c.expect);
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_EQ(hit.collider, &shellCol);
  EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

// A zero direction, zero length or zero radius is a miss even with a wall straight ahead, while an
// infinite length is valid and still finds it.
TEST_F(QueryTest, DegenerateQueriesHitNothing) {
  wall("Wall", 5, 0);
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, 100.0f, hit));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 0.0f, hit));
  EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.0f, {0, 0, 1}, 100.0f, hit));
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, std::numeric_limits<float>::infinity(), hit));
}

TEST_F(QueryTest, DisabledAndMovedCollidersAreSeenAsTheyAreNow) {
  GameObject& w = wall("Wall", 5, 0);
  RaycastHit hit;
  // No step runs before the next ray, so switching a collider off must show in queries at once.
  w.getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  w.getComponent<BoxCollider>()->setEnabled(true);
  w.transform().setPosition({0, 0, 20});
  steps(1);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

// Bullet's iterative ray test missed most rays straight down onto a long flat
// box (and stopped centimetres short of others): a box is met exactly, at its
// face, wherever the ray falls on it.
TEST_F(QueryTest, RaysMeetABoxAtItsFaceHoweverLongAndFlatItIs) {
  // The box centre is set 0.5 below the object and the height is 1, so the top face lies at y = 0
  // for every slab.
  struct Slab {
    const char* what;
    glm::vec3 size;
    float yawDegrees;
  } slabs[] = {{"a 40 m by 6 km road strip", {40, 1, 6000}, 0},
               {"the strip turned", {40, 1, 6000}, 30},
               {"a wide field", {4000, 1, 6000}, 0},
               {"a crate", {2, 1, 2}, 0}};
  for (const Slab& slab : slabs) {
    GameObject& o = engine->createObject(slab.what);
    o.transform().setEulerAngles({0, slab.yawDegrees, 0});
    o.addComponent<BoxCollider>(glm::vec3(0, -0.5f, 0), slab.size);
    steps(1);
    const glm::quat turn = o.transform().rotation();
    int rays = 0, missed = 0;
    float worst = 0.0f;
    // Samples the face in a grid of 15 by 81 fractions of its size, staying within 0.494 of the
    // centre so that no ray falls on an edge. Each ray starts 0.4 above and ends 0.4 below the
    // face, inside the box.
    for (float u = -0.49f; u < 0.5f; u += 0.07f)
      for (float v = -0.49f; v < 0.5f; v += 0.0123f) {
        glm::vec3 from = turn * glm::vec3(u * slab.size.x, 0.4f, v * slab.size.z);
        RaycastHit hit;
        ++rays;
        if (!Physics::raycast(from, {0, -1, 0}, 0.8f, hit) || hit.object != &o) {
          // Misses are counted rather than asserted one by one, so a failure tells how many of the
          // rays went wrong.
          ++missed;
          continue;
        }
        // Keeps the largest of three errors over all rays: height of the point, distance, and tilt
        // of the normal.
        worst = std::max({worst, std::abs(hit.point.y), std::abs(hit.distance - 0.4f),
                          glm::length(hit.normal - glm::vec3(0, 1, 0))});
      }
    EXPECT_EQ(missed, 0) << slab.what << ": of " << rays << " rays";
    EXPECT_LT(worst, 1e-3f) << slab.what << ": the face is at 0, facing up";
    RaycastHit hit;
    // Starts 0.2 m outside the long edge. The offset is turned with the slab, so it stays beside
    // the strip at 30 degrees too.
    EXPECT_FALSE(Physics::raycast(turn * glm::vec3(0.5f * slab.size.x + 0.2f, 0.4f, 0), {0, -1, 0}, 0.8f, hit))
        << slab.what << ": a ray beside it";
    EXPECT_FALSE(Physics::raycast(turn * glm::vec3(0, 0.4f, 0), {0, -1, 0}, 0.3f, hit))
        << slab.what << ": a ray that ends above it";
    // All slabs share the origin, so one left in place could answer the next one's rays.
    engine->destroy(o);
    steps(1);
  }
}

TEST_F(QueryTest, TriangleMeshIsHitAndBadIndicesAreSkipped) {
  GameObject& floor = engine->createObject("Floor");
  std::vector<glm::vec3> pos = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
  // Only indices 0 to 3 exist, so 99 must cost the mesh that one triangle and not the other two.
  std::vector<uint32_t> idx = {0, 2, 1, 0, 3, 2, 0, 1, 99};  // the last triangle is broken
  floor.addComponent<MeshCollider>(pos, idx);
  RaycastHit hit;
  // The point (1, 0, 1) is on the diagonal from corner 0 to corner 2, the edge both good triangles
  // share, so this also shows there is no gap along the seam.
  ASSERT_TRUE(Physics::raycast({1, 5, 1}, {0, -1, 0}, 10.0f, hit));
  EXPECT_EQ(hit.object, &floor);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace bl::test
