/*
 * Measures where a point stands against a closed road, from a centre line and evenly spaced half
 * widths. locate() projects the position onto the centre line, takes the sideways offset in the
 * ground plane and subtracts the half width interpolated there. Until setRoad() supplies a path
 * with length, both queries answer with zeros.
 */
#include "road_edges.h"

#include <algorithm>
#include <cmath>

#include "platform/pathkit/lap_wrap.h"

namespace bl {

namespace {
// Metres either side of the hint searched first; a car covers less in a step.
constexpr float kNearWindow = 40.0f;
// Farther than this from the road near the hint, the whole lap is searched.
constexpr float kReseatMetres = 30.0f;
}  // namespace

void RoadEdges::setRoad(BezierPath centre, std::vector<float> halfWidths, float spacing) {
  centre_ = std::move(centre);
  halfWidths_ = std::move(halfWidths);
  spacing_ = std::max(spacing, 0.01f);
}

float RoadEdges::halfWidth(float along) const {
  if (halfWidths_.empty() || length() <= 0.0f) return 0.0f;
  const float f = wrapIntoLength(along, length()) / spacing_;
  const size_t n = halfWidths_.size();
  // With samples 2 m apart, 5 m along gives f = 2.5, halfway between samples 2 and 3; the last
  // sample blends into the first.
  const size_t i = std::min(size_t(f), n - 1);
  const float t = std::clamp(f - float(i), 0.0f, 1.0f);
  return halfWidths_[i] + (halfWidths_[(i + 1) % n] - halfWidths_[i]) * t;
}

RoadEdges::Place RoadEdges::locate(glm::vec3 position, float hint) const {
  Place p;
  if (length() <= 0.0f) return p;
  auto measure = [&](float along) {
    Place m;
    m.along = along;
    const glm::vec3 on = centre_.pointAtDistance(along);
    const glm::vec3 dir = centre_.directionAtDistance(along);
    // Heading +z gives right = (1, 0), so a positive lateral lies towards +x.
    glm::vec2 right{dir.z, -dir.x};
    const float l = glm::length(right);
    right = l > 1e-6f ? right / l : glm::vec2(1.0f, 0.0f);
    m.lateral = glm::dot(glm::vec2(position.x - on.x, position.z - on.z), right);
    m.outside = std::fabs(m.lateral) - halfWidth(along);
    return m;
  };
  if (std::isfinite(hint)) {
    p = measure(centre_.closestDistanceInRange(position, hint - kNearWindow, hint + kNearWindow, hint));
    if (p.outside < kReseatMetres) return p;
  }
  const Place anywhere = measure(centre_.closestDistanceAlongPath(position));
  // Without a finite hint p is still a default Place with outside 0, which must not win over a
  // measured one.
  return std::isfinite(hint) && p.outside <= anywhere.outside ? p : anywhere;
}

}  // namespace bl
