#pragma once
/// GroundSurface: marks the colliders of an object (and of its children) as
/// rough going off the road (snow, grass, sand, mud). A car's vehicle controller
/// reads it under each wheel: the tyres grip `grip` times as well as on the road,
/// and a rolling drag of `drag` per second (times the share of wheels on it)
/// takes the car's speed away. Colliders without one count as road.
#include "platform/core/component.h"

namespace bl {

class GroundSurface : public Component {
 public:
  float grip = 0.6f;  ///< 0..1 of the road's tyre grip
  float drag = 0.6f;  ///< 1/s: speed lost a second on all four wheels, as a share of speed
};

}  // namespace bl
