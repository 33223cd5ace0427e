/*
 * Builds the winter ground afresh for each test and measures the layout that comes back, without
 * comparing it to stored coordinates. The road's centre line is the common ruler: a point is first
 * turned into a distance along the lap, and that distance then gives the road's position and
 * direction there, from which the sideways offset follows. Order round the lap, places on the road
 * and the height of the train are all judged this way. Later tests inspect the colliders under the
 * root object and cast rays at the road. The last one swaps in a new engine and builds from a path
 * that does not exist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/log.h"
#include "platform/core/math_constants.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehiclekit/waypoint_circuit.h"
#include "scenes/ground/ground_builder.h"
#include "support/engine_fixture.h"
#include "ground/ground_test_data.h"

namespace bl {
namespace {

class GroundBuildTest : public test::EngineTest {
 protected:
  static void SetUpTestSuite() { Log::setQuiet(true); }
  void SetUp() override {
    // The base set-up goes first because the build works on the fixture's engine.
    test::EngineTest::SetUp();
    layout = buildGround(*engine, kWinter);
  }
  /// Metres right of the road centre, and the road's half width there.
  std::pair<float, float> onRoad(glm::vec3 p, float atDistance) const {
    // Up crossed with the flattened road direction points right: for a road along +z it gives +x,
    // so points on the left come out negative. Flattening keeps slopes and height out of the
    // offset. The half width comes from the narrowest part of the lap, which makes the limit
    // strict on wider stretches.
    float d = atDistance;
    glm::vec3 c = layout.roadCentre.pointAtDistance(d);
    glm::vec3 f = layout.roadCentre.directionAtDistance(d);
    glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::vec3(f.x, 0, f.z)));
    return {glm::dot(p - c, right), 0.5f * layout.roadWidthMin};
  }
  float distanceOf(glm::vec3 p) const { return layout.roadCentre.closestDistanceAlongPath(p); }
  GroundLayout layout;
};

TEST_F(GroundBuildTest, BuildsTheWinterGround) {
  ASSERT_TRUE(layout.ok) << layout.error;
  EXPECT_EQ(layout.name, "Winter");
  ASSERT_TRUE(layout.root);
  EXPECT_GE(layout.heightMax - layout.heightMin, 10.0f);
  EXPECT_TRUE(layout.sun);
  EXPECT_TRUE(layout.weather);
  EXPECT_TRUE(layout.skyMaterial);
}

TEST_F(GroundBuildTest, CheckpointsRunInLapOrderAcrossTheRoad) {
  ASSERT_GE(layout.checkpoints.size(), 12u);
  EXPECT_EQ(layout.finishLine.name, "LastCube");
  EXPECT_NEAR(layout.finishLine.distance, 0.0f, 0.5f);
  // The finish line is kept apart from the checkpoint list, so its name is put in first to catch a
  // checkpoint that reuses it.
  std::set<std::string> names{layout.finishLine.name};
  float last = 0.0f;
  for (const CheckpointBox& cp : layout.checkpoints) {
    EXPECT_TRUE(names.insert(cp.name).second) << "duplicate " << cp.name;
    // A checkpoint's position is the middle of its box, so half the height is taken off to measure
    // from the bottom.
    float d = distanceOf(cp.position - glm::vec3(0, cp.size.y * 0.5f, 0));
    EXPECT_GT(d, last) << cp.name;
    EXPECT_LT(d, layout.trackLength);
    EXPECT_NEAR(d, cp.distance, 1.0f) << cp.name;
    last = d;
    EXPECT_LT(std::fabs(onRoad(cp.position, d).first), 1.0f) << cp.name;
    // The box must be wider than the widest road, or a car could drive past beside it.
    EXPECT_GT(cp.size.x, layout.roadWidthMax) << cp.name;
    // Box +Z along the road.
    glm::vec3 along = cp.rotation * glm::vec3(0, 0, 1), road = layout.roadCentre.directionAtDistance(d);
    EXPECT_GT(glm::dot(along, glm::normalize(glm::vec3(road.x, 0, road.z))), 0.98f) << cp.name;
  }
  // No stretch of the lap is left without a checkpoint for long.
  EXPECT_LT(layout.trackLength - last, layout.trackLength / 6.0f);
}

TEST_F(GroundBuildTest, StartPlacesStandOnTheRoadBehindTheFinishLine) {
  std::vector<GroundPlace> places{layout.myCarPlace, layout.enemyPlaces[0], layout.enemyPlaces[1],
                                  layout.enemyPlaces[2]};
  for (size_t i = 0; i < places.size(); ++i) {
    const GroundPlace& p = places[i];
    float d = distanceOf(p.position);
    // Distance 0 and the full track length are the same spot, the finish line, so a place 3 to 40
    // m behind it has a distance just short of the track length.
    EXPECT_GT(d, layout.trackLength - 40.0f) << "place " << i;
    EXPECT_LT(d, layout.trackLength - 3.0f) << "place " << i;
    auto [lateral, halfWidth] = onRoad(p.position, d);
    EXPECT_LT(std::fabs(lateral), halfWidth - 1.5f) << "place " << i;
    glm::vec3 facing = p.rotation * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(facing, layout.roadCentre.directionAtDistance(d)), 0.98f) << "place " << i;
    // Heading is 0 along +z and 90 along +x. The difference is taken round the circle: 359 against
    // 1 gives 358, and the shorter way round is 2 degrees.
    float heading = std::atan2(facing.x, facing.z) * kDegreesPerRadian;
    float diff = std::fmod(std::fabs(heading - p.heading) + 360.0f, 360.0f);
    EXPECT_LT(std::min(diff, 360.0f - diff), 1.0f);
    // Comparing only with earlier places covers each pair once and never a place with itself.
    for (size_t j = 0; j < i; ++j) EXPECT_GT(glm::length(p.position - places[j].position), 5.0f);
  }
}

TEST_F(GroundBuildTest, WaypointCircuitIsClosedAndOnTheRoad) {
  ASSERT_TRUE(layout.circuit);
  EXPECT_EQ(layout.circuitObject->getComponent<WaypointCircuit>(), layout.circuit.get());
  const WaypointCircuit& c = *layout.circuit;
  EXPECT_NEAR(c.length(), layout.trackLength, layout.trackLength * 0.05f);
  const auto& w = c.waypoints();
  ASSERT_GT(w.size(), 50u);
  EXPECT_LT(glm::length(w.back() - w.front()), 15.0f);  // closes round to the start
  // The smoothed route is sampled every 5 m as well as counting its waypoints, since a curve can
  // cut a corner between two points that are both on the road.
  for (float d = 0.0f; d < c.length(); d += 5.0f) {
    glm::vec3 p = c.routePosition(d);
    float rd = distanceOf(p);
    auto [lateral, halfWidth] = onRoad(p, rd);
    ASSERT_LT(std::fabs(lateral), halfWidth - 1.0f) << "circuit leaves the road at " << d;
  }
}

TEST_F(GroundBuildTest, MarkersAndRoutesFollowTheRoadInOrder) {
  ASSERT_GE(layout.rankPoints.size(), 20u);
  ASSERT_EQ(layout.trackerMarks.size(), 10u);
  // Starting below zero lets the first point lie right at distance 0; from there each must be
  // strictly further along.
  float last = -1.0f;
  for (const GroundPlace& p : layout.rankPoints) {
    // Rank points are lowered by 1 m before they are measured against the road.
    float d = distanceOf(p.position - glm::vec3(0, 1, 0));
    EXPECT_GT(d, last);
    last = d;
  }
  last = -1.0f;
  for (glm::vec3 m : layout.trackerMarks) {
    float d = distanceOf(m);
    EXPECT_GT(d, last);
    last = d;
  }
  EXPECT_NEAR(layout.dreamcarTrack.length(), layout.trackLength, layout.trackLength * 0.03f);
  EXPECT_TRUE(layout.dreamcarTrack.isClosed());
  ASSERT_GE(layout.awardBoxGroups.size(), 4u);
  for (const PlacedAwardBoxGroup& group : layout.awardBoxGroups)
    for (glm::vec3 p : group.boxes)
      EXPECT_LT(std::fabs(onRoad(p, distanceOf(p)).first), layout.roadWidthMin * 0.5f);
}

TEST_F(GroundBuildTest, TrainRouteBridgesTheRoad) {
  ASSERT_TRUE(layout.trainRoute.isClosed());
  ASSERT_GT(layout.trainRoute.length(), 200.0f);
  ASSERT_GE(layout.trainWaypoints.size(), 20u);
  int crossings = 0;
  for (float d = 0.0f; d < layout.trainRoute.length(); d += 1.0f) {
    glm::vec3 p = layout.trainRoute.pointAtDistance(d);
    float rd = distanceOf(p);
    glm::vec3 c = layout.roadCentre.pointAtDistance(rd);
    // Only the distance in plan decides whether the train is over the road; the height is then
    // checked on its own. The count is of 1 m samples, so one bridge adds several.
    if (glm::length(glm::vec2(p.x - c.x, p.z - c.z)) < layout.roadWidthMin * 0.5f) {
      ++crossings;
      EXPECT_GT(p.y - c.y, 6.0f) << "the train must pass over the road";
    }
  }
  // Without this, a railway that never met the road would pass the height check untested.
  EXPECT_GT(crossings, 0);
}

TEST_F(GroundBuildTest, SceneryIsStaticWithStaticCollidersOnLayerZero) {
  // Renderers are checked on the root's direct children, colliders through the whole tree below
  // it.
  for (GameObject* o : layout.root->children())
    for (auto* r : o->getComponents<MeshRenderer>()) EXPECT_TRUE(r->isStatic) << o->name();
  int colliders = 0;
  for (Collider* c : layout.root->getComponentsInChildren<Collider>()) {
    ++colliders;
    EXPECT_FALSE(c->isTrigger()) << c->gameObject().name();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_EQ(c->gameObject().layer(), 0);
  }
  // The build's own count must agree with the colliders really found in the tree.
  EXPECT_EQ(colliders, layout.colliderObjects);
  EXPECT_GT(layout.colliderTriangles, 1000);
}

TEST_F(GroundBuildTest, StaticCollidersAreSmallTilesAndTrunkBoxes) {
  // Each big collider mesh comes in many small pieces: a ray or a car box near
  // one piece must not walk the triangles of the whole circuit.
  for (const char* name : {"Road", "Walls", "Terrain"}) {
    GameObject* o = layout.root->findChild(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->getComponent<MeshCollider>(), nullptr) << name << " still carries one whole collider";
    auto tiles = o->getComponentsInChildren<MeshCollider>();
    EXPECT_GE(tiles.size(), 4u) << name;
    for (MeshCollider* t : tiles) {
      // The bounds start inside out, so the first point sets both corners.
      glm::vec3 lo(1e9f), hi(-1e9f);
      for (glm::vec3 p : t->positions()) lo = glm::min(lo, p), hi = glm::max(hi, p);
      EXPECT_LT(std::max(hi.x - lo.x, hi.z - lo.z), 200.0f) << name;
    }
  }
  GameObject* pines = layout.root->findChild("Trees");
  ASSERT_NE(pines, nullptr);
  // Trees collide through boxes alone, with no triangle meshes.
  EXPECT_TRUE(pines->getComponentsInChildren<MeshCollider>().empty());
  EXPECT_GT(pines->getComponentsInChildren<BoxCollider>().size(), 20u);
}

TEST_F(GroundBuildTest, RoadIsSolidAcrossTileSeams) {
  // Rays down the whole lap, centre and both edges: no gap where tiles meet.
  PhysicsWorld::install(*engine);
  engine->frame(0.02f);
  GameObject* road = layout.root->findChild("Road");
  ASSERT_NE(road, nullptr);
  int misses = 0, samples = 0;
  for (float d = 0.0f; d < layout.trackLength; d += 1.0f) {
    glm::vec3 c = layout.roadCentre.pointAtDistance(d);
    glm::vec3 f = layout.roadCentre.directionAtDistance(d);
    glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::vec3(f.x, 0, f.z)));
    // The outer rays land at 0.45 of the narrowest width on each side: on a 10 m road that is 4.5
    // m out, half a metre inside the edge.
    for (float lat : {-0.45f, 0.0f, 0.45f}) {
      glm::vec3 p = c + right * (lat * layout.roadWidthMin);
      RaycastHit hit;
      ++samples;
      bool found = Physics::raycast(p + glm::vec3(0, 3, 0), {0, -1, 0}, 10.0f, hit);
      // A hit counts only on a direct child of the road object and within 1.5 m of the centre
      // line's height, so terrain showing through a gap, or a stretch of road at another level, is
      // a miss.
      if (!found || hit.object->parent() != road || std::fabs(hit.point.y - c.y) > 1.5f) ++misses;
    }
  }
  EXPECT_EQ(misses, 0) << "of " << samples << " rays onto the road";
}

TEST_F(GroundBuildTest, BadFileBuildsTheFallbackWithoutCrashing) {
  engine.reset();  // one engine at a time: the old one must go first
  engine = std::make_unique<Engine>();
  GroundLayout bad = buildGround(*engine, "/nonexistent/winter.json");
  EXPECT_FALSE(bad.ok);
  EXPECT_FALSE(bad.error.empty());
  ASSERT_TRUE(bad.circuit);
  // Even with the error reported, the layout has to hold a lap of usable length with checkpoints,
  // and the engine must get through a frame with it.
  EXPECT_GT(bad.circuit->length(), 900.0f);
  EXPECT_GE(bad.checkpoints.size(), 10u);
  engine->frame(0.02f);
}

}  // namespace
}  // namespace bl
