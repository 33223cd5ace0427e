// Progress on a circuit when the car leaves the road: it must lead back to where
// the car left, not jump to whichever stretch happens to be nearest.
#include <gtest/gtest.h>

#include "circuit_fixtures.h"
#include "platform/vehiclekit/waypoint_circuit.h"

namespace bl {
namespace {

struct OffRouteCase {
  const char* what;
  glm::vec3 position;         // where the car ends up from z = 150 on the first straight
  float expectedLapDistance;  // where progress must be afterwards, metres
};

TEST(CircuitProgress, LeavingTheRoadKeepsTheStretchItLeft) {
  // Straights 120 m apart: the first runs up x = 0, the second down x = 120.
  WaypointCircuit c(test::stadium(200.0f, 60.0f));
  // The other straight abreast lies less than half a lap ahead: a jump there
  // would count as driven.
  const float otherStraightAbreast = c.closestDistance({120, 0, 150});
  ASSERT_LT(otherStraightAbreast - 150.0f, 0.5f * c.length());
  const OffRouteCase cases[] = {
      // Spun into the infield, 65 m from its own straight and 55 m from the other.
      {"spun into the infield", {65, 0, 150}, 150.0f},
      // Put down on the other straight: that is where it is now.
      {"placed on the other straight", {120, 0, 150}, otherStraightAbreast},
  };
  for (const OffRouteCase& k : cases) {
    SCOPED_TRACE(k.what);
    CircuitProgress progress;
    for (float z = 0.0f; z <= 150.0f; z += 2.0f) progress.update(c, {0, 0, z});
    ASSERT_NEAR(progress.distance(), 150.0f, 3.0f);
    progress.update(c, k.position);
    EXPECT_NEAR(progress.lapDistance(c), k.expectedLapDistance, 3.0f);
  }
}

TEST(CircuitProgress, BackOnItsStretchAfterAnExcursionItCountsOnFromThere) {
  WaypointCircuit c(test::stadium(200.0f, 60.0f));
  CircuitProgress progress;
  for (float z = 0.0f; z <= 100.0f; z += 2.0f) progress.update(c, {0, 0, z});
  // Across the infield towards the other straight and back, 30 m up the road.
  for (float x = 5.0f; x <= 70.0f; x += 5.0f) progress.update(c, {x, 0, 100.0f + x * 0.2f});
  for (float x = 70.0f; x >= 0.0f; x -= 5.0f) progress.update(c, {x, 0, 130.0f - x * 0.2f});
  EXPECT_NEAR(progress.distance(), 130.0f, 3.0f);
}

}  // namespace
}  // namespace bl
