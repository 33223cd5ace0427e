#pragma once
/// Nearest point of a closed polyline in the ground plane, found by skipping
/// whole runs of segments whose bounding box is farther than the best so far
/// instead of walking every segment: the terrain asks this for every one of its
/// thousands of vertices.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace bl {

class RouteIndex {
 public:
  /// Indexes the closed polyline `route` (x, z used; y is the height).
  explicit RouteIndex(std::vector<glm::vec3> route);
  /// Ground-plane distance to the nearest segment and the route's height there;
  /// the same answer (ties to the first segment) as checking every segment in order.
  /// An empty route gives a huge distance. With a `reach` (metres) the answer is
  /// only exact when the nearest segment lies within it; otherwise the distance
  /// is merely somewhere beyond `reach` (huge when no segment comes that close).
  std::pair<float, float> nearest(glm::vec2 p, float reach = INFINITY) const;

 private:
  struct Run {
    glm::vec2 lo, hi;  // bounds of the run's segments
    uint32_t first, last;
  };
  std::vector<glm::vec3> route_;
  std::vector<Run> runs_;
};

}  // namespace bl
