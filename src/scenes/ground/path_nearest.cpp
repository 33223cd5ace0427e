#include "path_nearest.h"

#include <algorithm>
#include <cmath>

#include "platform/pathkit/bezier_path.h"

namespace bl {

namespace {

// Segments a run, runs a group: a road of a kilometre or two has a couple of
// hundred runs in a score of groups, so a query ranks a few dozen boxes.
constexpr uint32_t kRunLength = 16;
constexpr uint32_t kGroupLength = 8;
// Slack on the box bound against rounding, metres: a box is only skipped when
// it is clearly farther than the best segment found.
constexpr float kBoundSlack = 1e-3f;

float positiveMod(float x, float m) {
  float r = std::fmod(x, m);
  return r < 0.0f ? r + m : r;
}

template <typename Box>
float gapSq(const Box& box, glm::vec3 p) {
  glm::vec3 gap = glm::max(glm::max(box.lo - p, p - box.hi), glm::vec3(0.0f));
  return glm::dot(gap, gap);
}

}  // namespace

struct PathNearest::Best {
  float sq = INFINITY;  // squared distance of the best segment so far
  float along = 0.0f;   // its answer, metres
  uint32_t index = UINT32_MAX;
  /// Squared reach a box must be within to hold a better segment.
  float reachSq() const {
    float reach = std::sqrt(sq) + kBoundSlack;
    return reach * reach;
  }
};

PathNearest::PathNearest(const BezierPath& path)
    : samples_(path.samplePoints()), length_(path.length()), closed_(path.isClosed()) {
  if (samples_.size() < 2) return;
  uint32_t segments = uint32_t(samples_.size() - 1);
  step_ = length_ / float(segments);
  for (uint32_t first = 0; first < segments; first += kRunLength) {
    Box run{samples_[first], samples_[first], first, std::min(first + kRunLength, segments)};
    for (uint32_t i = first; i <= run.last; ++i) {
      run.lo = glm::min(run.lo, samples_[i]);
      run.hi = glm::max(run.hi, samples_[i]);
    }
    runs_.push_back(run);
  }
  uint32_t runs = uint32_t(runs_.size());
  for (uint32_t first = 0; first < runs; first += kGroupLength) {
    Box group{runs_[first].lo, runs_[first].hi, first, std::min(first + kGroupLength, runs)};
    for (uint32_t r = first; r < group.last; ++r) {
      group.lo = glm::min(group.lo, runs_[r].lo);
      group.hi = glm::max(group.hi, runs_[r].hi);
    }
    groups_.push_back(group);
  }
}

void PathNearest::scanRun(const Box& run, glm::vec3 position, Best& best) const {
  // The same arithmetic as the path's own search, so the same segment wins.
  for (uint32_t i = run.first; i < run.last; ++i) {
    glm::vec3 a = samples_[i], b = samples_[i + 1];
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 1e-12f ? std::clamp(glm::dot(position - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    glm::vec3 d = position - (a + ab * t);
    float dsq = glm::dot(d, d);
    if (dsq < best.sq || (dsq == best.sq && i < best.index)) {
      best.sq = dsq;
      best.index = i;
      best.along = (float(i) + t) * step_;
    }
  }
}

void PathNearest::scanGroup(const Box& group, glm::vec3 position, Best& best, bool nearestFirst) const {
  float gaps[kGroupLength];
  uint32_t nearest = group.first;
  for (uint32_t r = group.first; r < group.last; ++r) {
    gaps[r - group.first] = gapSq(runs_[r], position);
    if (gaps[r - group.first] < gaps[nearest - group.first]) nearest = r;
  }
  // The nearest run of the first group searched sets a good best early.
  if (nearestFirst) scanRun(runs_[nearest], position, best);
  for (uint32_t r = group.first; r < group.last; ++r)
    if (!(nearestFirst && r == nearest) && gaps[r - group.first] <= best.reachSq())
      scanRun(runs_[r], position, best);
}

float PathNearest::distanceAlong(glm::vec3 position) const {
  if (groups_.empty()) return 0.0f;
  // The group with the nearest box first, so the best distance is near its final
  // value before the other groups are ranked against it; a box farther than the
  // best cannot hold the answer. Which segment wins does not depend on the order.
  float gaps[64];
  thread_local std::vector<float> manyGaps;
  float* groupGap = gaps;
  if (groups_.size() > 64) {
    manyGaps.resize(groups_.size());
    groupGap = manyGaps.data();
  }
  size_t nearest = 0;
  for (size_t g = 0; g < groups_.size(); ++g) {
    groupGap[g] = gapSq(groups_[g], position);
    if (groupGap[g] < groupGap[nearest]) nearest = g;
  }
  Best best;
  scanGroup(groups_[nearest], position, best, true);
  for (size_t g = 0; g < groups_.size(); ++g)
    if (g != nearest && groupGap[g] <= best.reachSq()) scanGroup(groups_[g], position, best, false);
  return closed_ ? positiveMod(best.along, length_) : best.along;
}

}  // namespace bl
