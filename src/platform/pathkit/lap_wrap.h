#pragma once
/// Wrapping a distance into one lap of a closed route, for queries made many
/// times a physics step: the exact value std::fmod gives, without the libm call
/// for the distances a race uses (a few laps on from the start).
#include <cmath>

namespace bl {

/// `distance` wrapped into [0, length): std::fmod's remainder, plus `length` when
/// it is negative. `length` must be positive and finite; NaN stays NaN.
inline float wrapIntoLength(float distance, float length) {
  if (distance >= 0.0f && distance < length) return distance;
  // Below 16 laps: take off 8, 4, 2 and 1 laps where they fit. Each subtraction
  // has its operands within a factor of two of each other, so it is exact and
  // the result is the exact remainder, bit for bit what fmod answers.
  if (distance >= length && distance < 2.0f * length) return distance - length;
  if (distance >= length && distance < 16.0f * length) {
    float r = distance;
    for (float chunk = 8.0f * length; chunk >= length; chunk *= 0.5f)
      if (r >= chunk) r -= chunk;
    return r;
  }
  float r = std::fmod(distance, length);
  return r < 0.0f ? r + length : r;
}

}  // namespace bl
