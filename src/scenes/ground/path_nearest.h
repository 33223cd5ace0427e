#pragma once
/// PathNearest: the distance along a BezierPath of its point nearest to a
/// position, with the very answer of BezierPath::closestDistanceAlongPath
/// (nearest lookup segment, ties to the first) but found by ranking runs of
/// segments, and groups of runs, by their bounding boxes instead of walking the
/// path from its start.
/// Placing scenery asks this thousands of times against the same road.
///
/// It copies the path's lookup table when made and never looks back at the
/// path: make a new one after editing the path.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace bl {

class BezierPath;

class PathNearest {
 public:
  /// An index of no path: every query answers 0.
  PathNearest() = default;
  /// An index of `path` as it is now.
  explicit PathNearest(const BezierPath& path);
  /// Distance (metres, 0..length) of the path point nearest to `position`;
  /// 0 for a path of fewer than two lookup points.
  float distanceAlong(glm::vec3 position) const;

 private:
  struct Box {
    glm::vec3 lo, hi;      // bounds of the segments (or runs) inside
    uint32_t first, last;  // segments of a run, runs of a group: [first, last)
  };
  struct Best;
  void scanRun(const Box& run, glm::vec3 position, Best& best) const;
  void scanGroup(const Box& group, glm::vec3 position, Best& best, bool nearestFirst) const;
  std::vector<glm::vec3> samples_;
  std::vector<Box> runs_, groups_;
  float length_ = 0.0f;
  float step_ = 0.0f;
  bool closed_ = false;
};

}  // namespace bl
