/*
 * Counts laps from wherever the first sample seats the car: seated at 300 m on a 1000 m circuit,
 * the first lap completes at 1300 m.
 */
#include "lap_meter.h"

namespace bl {

void LapMeter::sample(glm::vec3 position, double seconds) {
  if (!progress_.seated()) {
    startDistance_ = progress_.update(circuit_, position);
    startTime_ = seconds;
    return;
  }
  progress_.update(circuit_, position);
  while (laps() >= float(lapTimes_.size() + 1)) lapTimes_.push_back(seconds);
}

float LapMeter::laps() const {
  float len = circuit_.length();
  return len > 0.0f ? (progress_.distance() - startDistance_) / len : 0.0f;
}

double LapMeter::lapDuration(int index) const {
  if (index < 0 || index >= int(lapTimes_.size())) return -1.0;
  // Completions at 70 s and 130 s give index 1 a duration of 60 s.
  double from = index == 0 ? startTime_ : lapTimes_[size_t(index) - 1];
  return lapTimes_[size_t(index)] - from;
}

}  // namespace bl
