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
  // A lap ahead sees every corner there is; a plan with no braking (zero
  // deceleration) would otherwise look ahead for ever.
  if (circuit.length() > 0.0f) horizon = std::min(horizon, circuit.length());
  const WaypointCircuit::CurvatureProfile curve = circuit.curvatureProfile(kCurveWindow);
  const float brakeTwice = 2.0f * plan.brakeDecel;
  float best = INFINITY;
  for (float ahead = 0.0f; ahead <= horizon; ahead += kLookStep) {
    float room = brakeTwice * ahead;
    // The braking room alone already allows `best` from here on, and it only
    // grows: no corner further ahead can lower the answer. Squared, with a hair
    // to spare, so it stops only where the root would have (a later stop finds
    // nothing lower either).
    if (room >= best * best * 1.000001f) break;
    float k = curve.at(progress + ahead);
    if (k < 1e-4f) continue;
    float corner = std::sqrt(plan.grip / k) * plan.paceFactor;
    best = std::min(best, std::sqrt(corner * corner + room));
  }
  return best;
}

}  // namespace bl
