#pragma once
/// RoadEdges: the drivable band of a race's road: its closed centre line and how
/// far either side of it the surface a car may drive on reaches (the kerbs
/// included). What tells a car on the road from one off it; the ground builder
/// fills it on the circuit's object. Metres; distances along the centre line
/// from its first point, wrapping round the lap.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/pathkit/bezier_path.h"

namespace bl {

class RoadEdges : public Behaviour {
 public:
  /// Where a position stands against the road.
  struct Place {
    float along = 0.0f;    ///< metres along the centre line of its nearest point
    float lateral = 0.0f;  ///< metres right (+) or left (-) of the centre, in the ground plane
    float outside = 0.0f;  ///< metres beyond the nearer edge; 0 or less on the road
  };

  /// The road: its centre line and its half width (edge to centre, kerbs in)
  /// every `spacing` metres from the first point on, the last closing the lap.
  void setRoad(BezierPath centre, std::vector<float> halfWidths, float spacing);
  const BezierPath& centreLine() const { return centre_; }
  float length() const { return centre_.length(); }
  /// Half width (m) at `along`, mixed between the samples either side.
  float halfWidth(float along) const;

  /// Where `position` stands. `hint` (metres along, NaN for none) is where it
  /// stood a moment ago: the search then looks only near it, so a road that
  /// passes close to itself cannot make the answer jump.
  Place locate(glm::vec3 position, float hint) const;

 private:
  BezierPath centre_;
  std::vector<float> halfWidths_;
  float spacing_ = 2.0f;
};

}  // namespace bl
