#include "route_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bl {

namespace {

// Segments a run: small enough to skip most, few enough runs to rank cheaply.
constexpr uint32_t kRunLength = 16;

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
  for (uint32_t first = 0; first < n; first += kRunLength) {
    Run run{glm::vec2(1e30f), glm::vec2(-1e30f), first, std::min(first + kRunLength, n)};
    for (uint32_t i = first; i <= run.last; ++i) {
      glm::vec3 p = route_[i % n];
      run.lo = glm::min(run.lo, glm::vec2(p.x, p.z));
      run.hi = glm::max(run.hi, glm::vec2(p.x, p.z));
    }
    runs_.push_back(run);
  }
}

std::pair<float, float> RouteIndex::nearest(glm::vec2 p) const {
  float best = 1e30f, h = 0.0f;
  uint32_t bestIndex = UINT32_MAX, n = uint32_t(route_.size());
  // Runs nearest first, so the best distance shrinks early and most runs are skipped.
  thread_local std::vector<std::pair<float, uint32_t>> order;
  order.clear();
  for (uint32_t r = 0; r < runs_.size(); ++r) {
    glm::vec2 gap = glm::max(glm::max(runs_[r].lo - p, p - runs_[r].hi), glm::vec2(0.0f));
    order.push_back({glm::length(gap), r});
  }
  std::sort(order.begin(), order.end());
  for (auto [bound, r] : order) {
    if (bound > best) break;  // every later run is at least this far
    for (uint32_t i = runs_[r].first; i < runs_[r].last; ++i) {
      auto [d, y] = toSegment(route_[i], route_[(i + 1) % n], p);
      // Ties go to the lower index, as a scan in order would pick.
      if (d < best || (d == best && i < bestIndex)) best = d, h = y, bestIndex = i;
    }
  }
  return {best, h};
}

}  // namespace bl
