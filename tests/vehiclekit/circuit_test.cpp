#include <gtest/gtest.h>

#include "circuit_fixtures.h"
#include "platform/core/math_constants.h"
#include "platform/vehiclekit/lap_meter.h"
#include "platform/vehiclekit/waypoint_circuit.h"

namespace bl {
namespace {

TEST(WaypointCircuit, PositionByDistanceWrapsRoundTheLap) {
  WaypointCircuit c(test::stadium());
  float len = c.length();
  ASSERT_NEAR(len, 2 * 200.0f + kTwoPi * 60.0f, 15.0f);
  for (float d : {0.0f, 5.0f, 123.0f, len - 1.0f}) {
    glm::vec3 p = c.routePosition(d);
    for (float laps : {-2.0f, -1.0f, 1.0f, 3.0f})
      EXPECT_LT(glm::length(c.routePosition(d + laps * len) - p), 1e-2f) << d << " + " << laps << " laps";
  }
  // The route is closed and runs through every waypoint.
  EXPECT_LT(glm::length(c.routePosition(len) - c.routePosition(0.0f)), 1e-3f);
  for (glm::vec3 w : c.waypoints()) EXPECT_LT(glm::length(c.routePosition(c.closestDistance(w)) - w), 0.3f);
}

TEST(WaypointCircuit, DirectionAndCurvature) {
  WaypointCircuit c(test::stadium(200.0f, 60.0f));
  WaypointCircuit::RoutePoint start = c.routePoint(100.0f);  // middle of the first straight
  EXPECT_GT(start.direction.z, 0.99f);
  EXPECT_LT(c.curvature(100.0f), 0.002f);
  float mid = c.closestDistance({60, 0, 260});  // top of the first half circle
  EXPECT_NEAR(c.curvature(mid), 1.0f / 60.0f, 0.25f / 60.0f);
}

TEST(WaypointCircuit, CurvatureTableMatchesThePathAndFollowsNewWaypoints) {
  WaypointCircuit c(test::stadium(200.0f, 60.0f));
  float len = c.length();
  // Between samples, round the seam and a lap either way, for each window in use.
  for (float window : {8.0f, 12.0f, 16.0f})
    for (float d = -len; d < 2.0f * len; d += 1.37f)
      ASSERT_NEAR(c.curvature(d, window), c.curvatureExact(d, window), 2e-4f) << d << " window " << window;
  EXPECT_NEAR(c.curvature(len - 0.1f), c.curvature(-0.1f), 1e-6f);
  // Tighter bends after new waypoints: the old table must not be read.
  float before = c.curvature(c.closestDistance({60, 0, 260}));
  c.setWaypoints(test::stadium(200.0f, 30.0f));
  float after = c.curvature(c.closestDistance({30, 0, 230}));
  EXPECT_NEAR(before, 1.0f / 60.0f, 0.25f / 60.0f);
  EXPECT_NEAR(after, 1.0f / 30.0f, 0.25f / 30.0f);
}

TEST(CircuitProgress, StaysOnItsBranchWhenTheRouteRunsClose) {
  // Straights 24 m apart; the car runs up the first one 14 m off its line,
  // nearer the other straight than its own.
  WaypointCircuit c(test::hairpinLoop(240.0f, 24.0f));
  CircuitProgress progress;
  float last = progress.update(c, {0, 0, 10});
  EXPECT_LT(last, 15.0f);
  for (float z = 12.0f; z < 220.0f; z += 2.0f) {
    float now = progress.update(c, {14, 0, z});
    ASSERT_GE(now, last);
    ASSERT_LT(now - last, 5.0f) << "jumped at z=" << z;
    last = now;
  }
  EXPECT_NEAR(last, 218.0f, 8.0f);
}

TEST(CircuitProgress, CountsWholeLapsAndIgnoresGoingBack) {
  WaypointCircuit c(test::stadium());
  CircuitProgress progress;
  float len = c.length();
  for (float d = 0.0f; d <= 2.5f * len; d += 3.0f) progress.update(c, c.routePosition(d));
  EXPECT_NEAR(progress.distance(), 2.5f * len, 4.0f);
  float before = progress.distance();
  progress.update(c, c.routePosition(2.5f * len - 6.0f));  // pushed back by a recovery
  EXPECT_EQ(progress.distance(), before);
}

// A car set back on the road behind where it got to (or just over the line)
// is reseated there, its laps kept: updates then count on from the new place.
TEST(CircuitProgress, ReseatsBackOrForwardKeepingTheLaps) {
  WaypointCircuit c(test::stadium());
  const float len = c.length();
  struct Case {
    const char* what;
    float reached, setAt;
  };
  for (Case k : {Case{"back 40 m", 1.5f * len, 1.5f * len - 40.0f},
                 Case{"back over the line", 2.0f * len + 10.0f, 2.0f * len - 30.0f},
                 Case{"forward 25 m", 1.2f * len, 1.2f * len + 25.0f}}) {
    SCOPED_TRACE(k.what);
    CircuitProgress progress;
    for (float d = 0.0f; d <= k.reached; d += 3.0f) progress.update(c, c.routePosition(d));
    progress.update(c, c.routePosition(k.reached));
    progress.reseat(c, c.routePosition(k.setAt));
    EXPECT_NEAR(progress.distance(), k.setAt, 1.0f);
    progress.update(c, c.routePosition(k.setAt + 3.0f));
    EXPECT_NEAR(progress.distance(), k.setAt + 3.0f, 1.0f) << "it counts on from there";
  }
}

TEST(LapMeter, TimesEachLap) {
  WaypointCircuit c(test::stadium());
  LapMeter meter(c);
  float len = c.length();
  // 20 m/s for the first lap, 25 m/s after.
  double t = 0.0;
  for (float d = 0.0f; d < 2.2f * len;) {
    meter.sample(c.routePosition(d), t);
    float v = d < len ? 20.0f : 25.0f;
    d += v * 0.02f;
    t += 0.02;
  }
  ASSERT_EQ(meter.lapCompletionTimes().size(), 2u);
  EXPECT_NEAR(meter.lapDuration(0), len / 20.0f, 0.1);
  EXPECT_NEAR(meter.lapDuration(1), len / 25.0f, 0.1);
  EXPECT_EQ(meter.lapDuration(2), -1.0);
  EXPECT_NEAR(meter.laps(), 2.2f, 0.01f);
}

}  // namespace
}  // namespace bl
