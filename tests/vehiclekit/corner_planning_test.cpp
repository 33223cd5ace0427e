// Corner planning reads the curvature table many times a step; its shortcuts
// (a table view, stopping once braking room alone allows the best speed) must
// answer what the plain look-ahead over curvature() answers, to float rounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "circuit_fixtures.h"
#include "platform/vehiclekit/speed_planner.h"
#include "platform/vehiclekit/waypoint_circuit.h"

namespace bl {
namespace {

// Every look-ahead sample to the end of the horizon, through curvature().
float plainPlannedSpeed(const WaypointCircuit& circuit, float progress, float speed, const CornerPlan& plan) {
  float horizon = speed * speed / (2.0f * plan.brakeDecel) + 20.0f;
  float best = INFINITY;
  for (float ahead = 0.0f; ahead <= horizon; ahead += 4.0f) {
    float k = circuit.curvature(progress + ahead, 12.0f);
    if (k < 1e-4f) continue;
    float corner = std::sqrt(plan.grip / k) * plan.paceFactor;
    best = std::min(best, std::sqrt(corner * corner + 2.0f * plan.brakeDecel * ahead));
  }
  return best;
}

TEST(CornerPlanning, SpeedMatchesTheFullLookAhead) {
  WaypointCircuit c(test::stadium(200.0f, 40.0f));
  float len = c.length();
  const CornerPlan plans[] = {
      {9.0f, 9.0f, 1.0f}, {8.0f, 4.0f, 1.0f}, {9.0f, 9.0f, 0.95f}, {12.0f, 2.0f, 0.97f}};
  for (const CornerPlan& plan : plans)
    for (float speed : {0.0f, 8.0f, 25.0f, 41.5f, 70.0f})
      // Laps before, into and past the third, where the lap wrap takes other paths.
      for (float progress = -len; progress < 4.0f * len; progress += 3.7f) {
        const float want = plainPlannedSpeed(c, progress, speed, plan);
        const float got = plannedSpeed(c, progress, speed, plan);
        // No bend in reach: both say so exactly. Else the same speed within
        // rounding: where the compiler fuses multiplies and adds (arm64) the
        // two paths round apart by a few ulps.
        if (std::isinf(want))
          ASSERT_EQ(got, want) << "progress " << progress << " speed " << speed << " grip " << plan.grip;
        else
          ASSERT_NEAR(got, want, 1e-3f)
              << "progress " << progress << " speed " << speed << " grip " << plan.grip;
      }
}

TEST(CornerPlanning, ProfileTakenAfterNewWaypointsReadsTheNewBends) {
  WaypointCircuit c(test::stadium(200.0f, 60.0f));
  float wide = c.curvatureProfile(12.0f).at(c.closestDistance({60, 0, 260}));
  c.setWaypoints(test::stadium(200.0f, 30.0f));
  float tight = c.curvatureProfile(12.0f).at(c.closestDistance({30, 0, 230}));
  EXPECT_NEAR(wide, 1.0f / 60.0f, 0.25f / 60.0f);
  EXPECT_NEAR(tight, 1.0f / 30.0f, 0.25f / 30.0f);
  // The planner sees the tighter bend too: a lower corner speed at its apex.
  EXPECT_LT(plannedSpeed(c, c.closestDistance({30, 0, 230}), 5.0f, CornerPlan{}), std::sqrt(9.0f * 45.0f));
  // No route, no curvature.
  WaypointCircuit empty;
  EXPECT_EQ(empty.curvatureProfile(8.0f).at(12.0f), 0.0f);
}

TEST(CornerPlanning, APlanWithNoBrakingStillAnswers) {
  // Zero deceleration gives an endless braking distance: the look-ahead stops
  // at a lap and the car is held to the slowest corner speed there is.
  WaypointCircuit c(test::stadium(200.0f, 40.0f));
  const CornerPlan noBrakes{9.0f, 0.0f, 1.0f};
  float speed = plannedSpeed(c, 10.0f, 30.0f, noBrakes);
  EXPECT_TRUE(std::isfinite(speed));
  EXPECT_GT(speed, 0.0f);
  EXPECT_LE(speed, plannedSpeed(c, 10.0f, 30.0f, CornerPlan{9.0f, 9.0f, 1.0f}));
}

}  // namespace
}  // namespace bl
