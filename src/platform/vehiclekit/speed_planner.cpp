#include "speed_planner.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {
// Samples of the look-ahead, metres apart, and the curvature window, metres.
constexpr float kLookStep = 4.0f;
constexpr float kCurveWindow = 12.0f;
}  // namespace

float plannedSpeed(const WaypointCircuit& circuit, float progress, float speed, const CornerPlan& plan) {
  float horizon = speed * speed / (2.0f * plan.brakeDecel) + 20.0f;
  float best = INFINITY;
  for (float ahead = 0.0f; ahead <= horizon; ahead += kLookStep) {
    float k = circuit.curvature(progress + ahead, kCurveWindow);
    if (k < 1e-4f) continue;
    float corner = std::sqrt(plan.grip / k) * plan.paceFactor;
    best = std::min(best, std::sqrt(corner * corner + 2.0f * plan.brakeDecel * ahead));
  }
  return best;
}

}  // namespace bl
