#pragma once
/// RoadGeometry: the road of a ground as cross-sections every couple of metres
/// along its closed centre line: where the centre is, which way is forward,
/// right and up (banked), how wide the road is and how it curves. Everything the
/// builder makes (road mesh, walls, terrain, grid, checkpoints, racing line)
/// is laid out from these sections. Distances in metres from the finish line.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "ground_data.h"
#include "path_nearest.h"
#include "platform/pathkit/bezier_path.h"

namespace bl {

/// One cross-section of the road.
struct RoadSection {
  float distance = 0.0f;         ///< metres from the finish line
  glm::vec3 centre{0.0f};        ///< centre of the road surface
  glm::vec3 forward{0, 0, 1};    ///< unit tangent of the centre line
  glm::vec3 flatRight{1, 0, 0};  ///< unit, horizontal, to the right of travel
  glm::vec3 right{1, 0, 0};      ///< unit, across the banked surface
  glm::vec3 up{0, 1, 0};         ///< unit surface normal
  float halfWidth = 8.0f;        ///< metres, kerbs not included
  float curvature = 0.0f;        ///< 1/m, positive turning right
  float bankDeg = 0.0f;          ///< degrees, positive lowers the right edge
  float racingOffset = 0.0f;     ///< metres right of centre of the racing line
};

class RoadGeometry {
 public:
  /// Sections every `step` metres along the nodes' closed centre line.
  explicit RoadGeometry(const GroundData& data, float step = 2.0f);

  const BezierPath& centreLine() const { return centre_; }
  float length() const { return centre_.length(); }
  float step() const { return step_; }
  const std::vector<RoadSection>& sections() const { return sections_; }
  /// The section at any distance (wraps; interpolated between sections).
  RoadSection sectionAt(float distance) const;
  /// Surface point `lateral` metres right of the centre at `distance`.
  glm::vec3 surfacePoint(float distance, float lateral) const;
  /// Rotation of a car standing on the road at `distance` facing forward (banked).
  glm::quat rotationAt(float distance) const;
  /// Heading (degrees, 0 = +Z, 90 = +X) of the road at `distance`.
  float headingAt(float distance) const;
  /// Distance of the centre-line point nearest to `position`.
  /// (The same answer as centreLine().closestDistanceAlongPath, found faster.)
  float nearestDistance(glm::vec3 position) const { return nearest_.distanceAlong(position); }
  /// Metres right of the centre line of `position`, measured at `distance`.
  float lateralOffset(glm::vec3 position, float distance) const;
  /// Points on the racing line every `spacing` metres (a closed loop), lifted
  /// `lift` metres above the road.
  std::vector<glm::vec3> racingLine(float spacing, float lift = 0.3f) const;

  float minWidth() const { return minWidth_; }
  float maxWidth() const { return maxWidth_; }
  float minHeight() const { return minHeight_; }
  float maxHeight() const { return maxHeight_; }
  /// Largest bank of any section, degrees.
  float maxBank() const { return maxBank_; }
  /// Distance of node `index` along the centre line.
  float nodeDistance(int index) const { return nodeDistance_[size_t(index)]; }

 private:
  float step_;
  BezierPath centre_;
  // Index of centre_, which never changes once the constructor has built it.
  PathNearest nearest_;
  std::vector<RoadSection> sections_;
  std::vector<float> nodeDistance_;
  float minWidth_ = 0, maxWidth_ = 0, minHeight_ = 0, maxHeight_ = 0, maxBank_ = 0;
};

}  // namespace bl
