#pragma once
/// What several ground tests share: the Winter ground's data file and a measure
/// of how a stretch of road turns.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/core/math_constants.h"
#include "scenes/ground/road_geometry.h"

namespace bl {

inline const std::string kWinter = std::string(BL_SOURCE_DIR) + "/data/winter.json";

/// Heading change and tightest radius over a stretch of the road.
struct Stretch {
  float turnDeg = 0.0f;  // signed, + right
  float minRadius = 1e9f;
};

inline Stretch measure(const RoadGeometry& road, size_t from, size_t count) {
  Stretch s;
  const auto& secs = road.sections();
  for (size_t k = 0; k < count; ++k) {
    const RoadSection& sec = secs[(from + k) % secs.size()];
    s.turnDeg += sec.curvature * road.step() * kDegreesPerRadian;
    if (std::fabs(sec.curvature) > 1e-6f) s.minRadius = std::min(s.minRadius, 1.0f / std::fabs(sec.curvature));
  }
  return s;
}

}  // namespace bl
