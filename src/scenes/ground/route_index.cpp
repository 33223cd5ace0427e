#include "route_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bl {

namespace {

// Segments a run: small enough to skip most, few enough runs to rank cheaply.
constexpr uint32_t kPointsPerRun = 16;

// Distance from p to segment a-b (ground plane) and the interpolated height.
inline std::pair<float, float> toSegment(glm::vec3 a3, glm::vec3 b3, glm::vec2 p) {
  glm::vec2 a{a3.x, a3.z}, b{b3.x, b3.z};
  glm::vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 1e-9f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return {glm::length(p - (a + ab * t)), glm::mix(a3.y, b3.y, t)};
}

}  // namespace

RouteIndex::RouteIndex(std::vector<glm::vec3> route) : route_(std::move(route)) {
  uint32_t n = uint32_t(route_.size());
  for (uint32_t first = 0; first < n; first += kPointsPerRun) {
    Run run{glm::vec2(1e30f), glm::vec2(-1e30f), first, std::min(first + kPointsPerRun, n)};
    for (uint32_t i = first; i <= run.last; ++i) {
      glm::vec3 p = route_[i % n];
      run.lo = glm::min(run.lo, glm::vec2(p.x, p.z));
      run.hi = glm::max(run.hi, glm::vec2(p.x, p.z));
    }
    runs_.push_back(run);
  }
}

std::pair<float, float> RouteIndex::nearest(glm::vec2 p, float reach) const {
  float best = 1e30f, h = 0.0f;
  if (runs_.empty()) return {best, h};
  uint32_t bestIndex = UINT32_MAX, n = uint32_t(route_.size());
  auto scan = [&](const Run& run) {
    for (uint32_t i = run.first; i < run.last; ++i) {
      auto [d, y] = toSegment(route_[i], route_[(i + 1) % n], p);
      // Ties go to the lower index, as a scan in order would pick.
      if (d < best || (d == best && i < bestIndex)) best = d, h = y, bestIndex = i;
    }
  };
  // The run with the nearest box first, so the best distance is close to its
  // final value before the other runs are ranked against it; a run whose box is
  // farther than the best cannot hold the answer.
  thread_local std::vector<float> bound;
  bound.resize(runs_.size());
  uint32_t nearestRun = 0;
  for (uint32_t r = 0; r < runs_.size(); ++r) {
    glm::vec2 gap = glm::max(glm::max(runs_[r].lo - p, p - runs_[r].hi), glm::vec2(0.0f));
    bound[r] = glm::length(gap);
    if (bound[r] < bound[nearestRun]) nearestRun = r;
  }
  if (bound[nearestRun] > reach) return {best, h};
  scan(runs_[nearestRun]);
  for (uint32_t r = 0; r < runs_.size(); ++r)
    if (r != nearestRun && bound[r] <= std::min(best, reach)) scan(runs_[r]);
  return {best, h};
}

}  // namespace bl
