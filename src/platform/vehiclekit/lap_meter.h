#pragma once
/// LapMeter: measures a car's laps on a circuit from its positions, for lap-time
/// tests and tuning (AI against the autopilot). Feed it the car's position every
/// physics step; it reports laps driven as a fraction and the time each whole
/// lap was completed.
#include <glm/glm.hpp>
#include <vector>

#include "waypoint_circuit.h"

namespace bl {

class LapMeter {
 public:
  explicit LapMeter(const WaypointCircuit& circuit) : circuit_(circuit) {}
  /// Takes the car's position at game time `seconds`.
  void sample(glm::vec3 position, double seconds);
  /// Laps driven since the first sample (1.25 = a lap and a quarter).
  float laps() const;
  /// Game time of the first sample, and at which each whole lap was completed.
  double startTime() const { return startTime_; }
  const std::vector<double>& lapCompletionTimes() const { return lapTimes_; }
  /// Length of lap `index` (0 = first) in seconds, or -1 when not completed yet.
  double lapDuration(int index) const;

 private:
  const WaypointCircuit& circuit_;
  CircuitProgress progress_;
  double startTime_ = 0.0;
  float startDistance_ = 0.0f;
  std::vector<double> lapTimes_;
};

}  // namespace bl
