#pragma once
/// Corner speed planning shared by the AI driver and the autopilot: look ahead
/// along the circuit for curvature and find the fastest speed from which every
/// coming corner can still be taken.
#include "waypoint_circuit.h"

namespace bl {

/// How a driver judges corners.
struct CornerPlan {
  float grip = 9.0f;        ///< sideways acceleration trusted in a corner, m/s^2
  float brakeDecel = 9.0f;  ///< deceleration braking is planned with, m/s^2
  float paceFactor = 1.0f;  ///< scales every corner speed
};

/// Curvature (1/m) tighter than this is a bend, where no driver moves over to pass.
inline constexpr float kPassCurvature = 1.0f / 90.0f;

/// Highest speed (m/s) for a car `progress` metres along `circuit` now going
/// `speed` m/s; infinity when no corner within braking distance limits it.
float plannedSpeed(const WaypointCircuit& circuit, float progress, float speed, const CornerPlan& plan);

}  // namespace bl
