#pragma once
/// WheelCollider: a physics wheel of a car (ray-cast suspension with tyre
/// friction), attached to the nearest Rigidbody on its object or an ancestor.
///
/// Units: metres, kilograms, newtons, N·m; steerAngle in degrees (positive turns
/// +Z towards +X); rpm in revolutions per minute. The wheel's mount point is its
/// object's position; the suspension hangs down the body's -Y axis by
/// suspensionDistance, and the wheel centre rides on it.
///
/// Model (per physics step, per wheel):
/// - Suspension: a ray of suspensionDistance + radius from the mount point. The
///   spring carries the wheel's share of the body's weight (body mass ÷ wheel
///   count) at targetPosition (0 = fully extended, 1 = fully compressed), adds
///   spring × (compression − target) and damper × compression speed, and never
///   pulls. At full compression a hard stop keeps the wheel out of the ground.
/// - Tyre: the grip along and across the wheel is solved as a velocity
///   constraint, limited by curve(slip) × stiffness × load. Below the extremum
///   slip the tyre holds up to extremumValue × load; beyond it the limit falls
///   towards asymptoteValue, so a car that breaks away skids until it slows.
///   forwardSlip = (wheel surface speed − ground speed) ÷ max(|ground speed|, 1),
///   positive when spinning, −1 for a locked wheel sliding; sidewaysSlip =
///   sideways speed ÷ max(|forward speed|, 1). Both are what remains after the
///   solve: near zero while the tyre grips.
/// - Motor torque spins the wheel up; brake torque slows it and is clamped to what
///   stops it, so any brake torque (even the largest float) just locks the wheel.
///
/// Sensible defaults for a 1,500 kg car on four wheels (the constructor's values):
/// radius 0.35, suspensionDistance 0.2, spring 35000, damper 4500,
/// targetPosition 0.5, mass 20; forward friction extremum (0.4, 1.0), asymptote
/// (0.8, 0.5), stiffness 1; sideways (0.2, 1.0), (0.5, 0.75), stiffness 1.
/// Raise sideways stiffness for more cornering grip, lower asymptote values for
/// longer skids; the damper near 0.6 × 2√(spring × mass ÷ 4) keeps it from bouncing.
/// Wheels ignore their own car's colliders and trigger colliders.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/core/component.h"

namespace bl {

class Rigidbody;
class Collider;

/// Friction as a function of slip: rises to the extremum, falls to the asymptote.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;  ///< friction coefficient at the extremum
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;  ///< friction coefficient from asymptoteSlip on
  float stiffness = 1.0f;       ///< multiplies the whole curve
  /// Coefficient at |slip| (smooth between the points, flat past the asymptote).
  float evaluate(float slip) const;
};

/// The wheel's contact with the ground.
struct WheelHit {
  glm::vec3 point{0.0f};   ///< world contact point
  glm::vec3 normal{0.0f};  ///< world ground normal; zero in the air
  float forwardSlip = 0.0f;
  float sidewaysSlip = 0.0f;
  float force = 0.0f;  ///< suspension force, N
  Collider* collider = nullptr;
};

namespace physics_detail {
struct WheelState;
}

class WheelCollider : public Component {
 public:
  WheelCollider();
  ~WheelCollider() override;

  float radius = 0.35f;             ///< m
  float suspensionDistance = 0.2f;  ///< m of travel
  float spring = 35000.0f;          ///< N/m
  float damper = 4500.0f;           ///< N·s/m
  float targetPosition = 0.5f;      ///< 0..1 of the travel where the car rests
  float mass = 20.0f;               ///< kg, sets the wheel's spin inertia
  float motorTorque = 0.0f;         ///< N·m, positive drives forward
  float brakeTorque = 0.0f;         ///< N·m, >= 0
  float steerAngle = 0.0f;          ///< degrees about the body's up axis
  WheelFrictionCurve forwardFriction{.extremumSlip = 0.4f,
                                     .extremumValue = 1.0f,
                                     .asymptoteSlip = 0.8f,
                                     .asymptoteValue = 0.5f,
                                     .stiffness = 1.0f};
  WheelFrictionCurve sidewaysFriction{.extremumSlip = 0.2f,
                                      .extremumValue = 1.0f,
                                      .asymptoteSlip = 0.5f,
                                      .asymptoteValue = 0.75f,
                                      .stiffness = 1.0f};

  /// World pose of the wheel for its visible mesh: centre with suspension travel,
  /// rotation with steer and roll.
  void getWorldPose(glm::vec3& position, glm::quat& rotation) const;
  /// How far (m) the wheel centre hangs below its mount along the body's down
  /// axis: the full suspensionDistance in the air.
  float suspensionTravel() const;
  /// The wheel's spin about its axle, degrees (the roll of its visible pose).
  float rollDegrees() const;
  /// The ground contact of the last step; false (and normal zero) in the air.
  bool getGroundHit(WheelHit& hit) const;
  bool isGrounded() const;
  /// Spin in revolutions per minute, positive rolling forward.
  float rpm() const;
  Rigidbody* attachedRigidbody() const;

  // ---- internals
  physics_detail::WheelState& state() { return *state_; }
  const physics_detail::WheelState& state() const { return *state_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  std::unique_ptr<physics_detail::WheelState> state_;
};

}  // namespace bl
