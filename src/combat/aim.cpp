/*
 * Picks a target and works out where to point at it. nearestCarInSight gathers the race's cars and
 * passes their root positions to nearestInSightCone, which filters them through inSightCone.
 * leadDirection and aimErrorOffset are separate steps for a caller that then fires. No state is
 * kept here; the only thing changed is the Random passed in.
 */
#include "combat/aim.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/combat_common.h"
#include "platform/core/engine.h"
#include "platform/core/math_constants.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"

namespace bl {

bool inSightCone(glm::vec3 origin, glm::vec3 forward, const SightCone& cone, glm::vec3 point) {
  const glm::vec3 to = point - origin;
  const float along = glm::dot(to, forward);
  if (along <= 0.0f || along > cone.range) return false;
  const glm::vec3 across = to - forward * along;
  const float off = glm::length(across);
  // The larger limit wins. With the default cone the 5 m radius rules up to about 23.5 m; at 100 m
  // the 12 degrees allow about 21.3 m.
  return off <= std::max(cone.radius, along * std::tan(glm::radians(cone.halfAngleDegrees)));
}

int nearestInSightCone(glm::vec3 origin, glm::vec3 forward, const SightCone& cone,
                       std::span<const glm::vec3> points) {
  int best = -1;
  float bestDistance = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    if (!inSightCone(origin, forward, cone, points[i])) continue;
    const float d = glm::length(points[i] - origin);
    // The strict comparison keeps the earlier point when two are equally far.
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

std::optional<glm::vec3> leadDirection(glm::vec3 from, glm::vec3 target, glm::vec3 targetVelocity, float speed) {
  // Find the first t >= 0 with |target + v t - from| = speed t:
  // (v.v - s^2) t^2 + 2 (d.v) t + d.d = 0.
  const glm::vec3 d = target - from;
  const float a = glm::dot(targetVelocity, targetVelocity) - speed * speed;
  const float b = 2.0f * glm::dot(d, targetVelocity);
  const float c = glm::dot(d, d);
  if (c < 1e-8f) return std::nullopt;
  float t = -1.0f;
  // At equal speeds the square term vanishes and b t + c = 0 remains. A target that is not closing
  // (b >= 0) leaves t at -1, which means no meeting.
  if (std::fabs(a) < 1e-6f) {
    if (b < 0.0f) t = -c / b;
  } else {
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return std::nullopt;
    const float root = std::sqrt(disc);
    const float t1 = (-b - root) / (2.0f * a), t2 = (-b + root) / (2.0f * a);
    const float lo = std::min(t1, t2), hi = std::max(t1, t2);
    // The earliest meeting that is not in the past. A target 100 m ahead fleeing at 20 m/s from a
    // 120 m/s shot gives roots -0.71 and 1, so t = 1 s.
    t = lo >= 0.0f ? lo : hi;
  }
  if (!(t >= 0.0f)) return std::nullopt;
  const glm::vec3 meet = d + targetVelocity * t;
  const float len = glm::length(meet);
  if (len < 1e-6f) return std::nullopt;
  return meet / len;
}

glm::vec3 aimErrorOffset(float spreadMetres, Random& random) {
  // Returns before drawing, so a zero spread leaves the random stream where it was.
  if (spreadMetres <= 0.0f) return glm::vec3(0.0f);
  // Box-Muller from our own draws, so a seed gives the same misses under any library.
  auto gauss = [&random] {
    // The floor keeps the logarithm finite when the draw is 0.
    const float u1 = std::max(random.value(), 1e-6f), u2 = random.value();
    return std::clamp(std::sqrt(-2.0f * std::log(u1)) * std::cos(kTwoPi * u2), -3.0f, 3.0f);
  };
  const float x = gauss(), y = gauss(), z = gauss();
  return glm::vec3(x, y, z) * spreadMetres;
}

GameObject* nearestCarInSight(const GameObject& self, glm::vec3 origin, glm::vec3 forward, const SightCone& cone) {
  std::vector<GameObject*> cars = raceCars();
  // Removed before the points are built, so an index into points is also an index into cars.
  std::erase(cars, &self);
  std::vector<glm::vec3> points;
  points.reserve(cars.size());
  for (GameObject* c : cars) points.push_back(c->transform().position());
  const int i = nearestInSightCone(origin, forward, cone, points);
  return i < 0 ? nullptr : cars[static_cast<size_t>(i)];
}

}  // namespace bl
