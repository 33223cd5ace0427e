#pragma once
/// Circuits for vehicle-kit tests.
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/math_constants.h"

namespace bl::test {

/// A stadium: two straights of `straight` m joined by half circles of radius r.
inline std::vector<glm::vec3> stadium(float straight = 200.0f, float r = 60.0f) {
  std::vector<glm::vec3> pts;
  for (float z = 0.0f; z < straight; z += 25.0f) pts.push_back({0, 0, z});
  for (int k = 0; k <= 8; ++k) {
    float a = kPi * float(k) / 8.0f;
    pts.push_back({r - r * std::cos(a), 0, straight + r * std::sin(a)});
  }
  for (float z = straight - 25.0f; z > 0.0f; z -= 25.0f) pts.push_back({2 * r, 0, z});
  for (int k = 0; k < 8; ++k) {
    float a = kPi * float(k) / 8.0f;
    pts.push_back({r + r * std::cos(a), 0, -r * std::sin(a)});
  }
  return pts;
}

/// A long thin loop whose two straights run `gap` metres apart, ending in
/// hairpins of radius gap / 2: a route that passes close to itself.
inline std::vector<glm::vec3> hairpinLoop(float length = 240.0f, float gap = 24.0f) {
  std::vector<glm::vec3> pts;
  float r = gap * 0.5f;
  for (float z = 0.0f; z < length; z += 20.0f) pts.push_back({0, 0, z});
  for (int k = 0; k <= 6; ++k) {
    float a = kPi * float(k) / 6.0f;
    pts.push_back({r - r * std::cos(a), 0, length + r * std::sin(a)});
  }
  for (float z = length - 20.0f; z > 0.0f; z -= 20.0f) pts.push_back({gap, 0, z});
  for (int k = 0; k < 6; ++k) {
    float a = kPi * float(k) / 6.0f;
    pts.push_back({r + r * std::cos(a), 0, -r * std::sin(a)});
  }
  return pts;
}

}  // namespace bl::test
