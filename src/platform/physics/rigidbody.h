#pragma once
/// Rigidbody: makes its object a simulated body.
///
/// Units: mass kg, velocity m/s (world), angular velocity rad/s (world), forces N,
/// torques N·m, positions world metres unless named local. The body's pose is its
/// object's world position and rotation: setting those directly teleports the
/// body (its velocity stays); after each step the simulated pose is written back.
/// Colliders on the object and on its children (without a body of their own) form
/// its shape. Drag has the usual game meaning: each step the velocity is scaled
/// by max(0, 1 - drag * step).
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/component.h"

namespace bl {

/// How addForce & co. interpret their vector.
enum class ForceMode {
  Force,           ///< N, spread over the next step: Δv = F · step / mass (the "push")
  Impulse,         ///< N·s, at once: Δv = J / mass
  VelocityChange,  ///< m/s, at once, mass ignored
  Acceleration,    ///< m/s², over the next step, mass ignored
};

namespace physics_detail {
struct BodyState;
}

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  /// kg, > 0 (smaller values are raised to 1e-4). Default 1.
  float mass() const { return mass_; }
  void setMass(float kg);

  /// World linear velocity, m/s.
  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 v);
  /// World angular velocity, rad/s.
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(glm::vec3 w);

  /// 1/s; default 0.
  float drag() const { return drag_; }
  void setDrag(float d) { drag_ = d < 0 ? 0 : d; }
  /// 1/s; default 0.05.
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }

  /// Default true.
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  /// A kinematic body follows its transform and pushes others; forces do nothing.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool on);

  /// Centre of mass in the body's own space (m, unscaled). Default (0,0,0).
  glm::vec3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(glm::vec3 local);
  /// Centre of mass in world space.
  glm::vec3 worldCenterOfMass() const;

  /// World pose of the body (same as its object's once written back).
  glm::vec3 position() const;
  glm::quat rotation() const;

  void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  /// Force along the body's own axes.
  void addRelativeForce(glm::vec3 localForce, ForceMode mode = ForceMode::Force);
  /// Force at a world point: also turns the body.
  void addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
  /// World torque (N·m for Force, N·m·s for Impulse, rad/s for VelocityChange,
  /// rad/s² for Acceleration).
  void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(glm::vec3 localTorque, ForceMode mode = ForceMode::Force);
  /// Velocity of the body at a world point, m/s.
  glm::vec3 pointVelocity(glm::vec3 worldPoint) const;

  /// Stops the body at once (velocity and spin to zero).
  void stop();

  // ---- internals
  physics_detail::BodyState& state() { return *state_; }

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  glm::vec3 centerOfMass_{0.0f};
  std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace bl
