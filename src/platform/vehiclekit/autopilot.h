#pragma once
/// Autopilot: drives my car like a player would, through the tilt reading only.
/// Every physics step it works out the sideways acceleration (g, -1..1) that
/// steers towards a point ahead on the circuit and sets it as the accelerometer
/// override; the user-input driver turns it into steering at full throttle.
/// Too fast for a coming corner, it holds the "Jump" axis (the handbrake key a
/// player has) until the car is slow enough. Pressed against a wall or a car
/// and only creeping along it, it holds the "Reverse" button (the back button
/// a player has) for a moment, tilting so the nose swings towards the line,
/// and drives on. Switching it off hands tilt, axis and button back to the
/// devices.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "overtaking.h"
#include "waypoint_circuit.h"

namespace bl {

class Autopilot : public Behaviour {
 public:
  /// The racing line; when unset, start() takes the first circuit in the scene.
  Ref<WaypointCircuit> circuit;
  /// Look-ahead at standstill, metres, and per m/s of speed, seconds.
  float lookAhead = 6.0f;
  float lookAheadPerSpeed = 0.3f;
  /// Tilt per degree of angle to the aim point (1/40: full tilt at 40 degrees).
  float tiltPerDegree = 1.0f / 40.0f;

  /// Corner judgement for braking; braking off when `brakeForCorners` is false.
  bool brakeForCorners = true;
  float cornerGrip = 8.0f;
  /// The handbrake fights full throttle, so plan with a gentle deceleration, m/s^2.
  float brakeDecel = 4.0f;
  /// m/s over the planned speed before it brakes.
  float brakeMargin = 1.5f;
  /// Move over to pass a slower car ahead on the straights (see Overtaking).
  bool overtake = true;
  /// Under this speed (m/s) for `stuckSeconds` after the car has got going, it
  /// counts as stuck; it then reverses for `reverseSeconds`.
  float stuckSpeed = 1.0f;
  float stuckSeconds = 0.8f;
  float reverseSeconds = 1.4f;
  /// Further sideways move of the aim (m, + right of the line) the game asks
  /// for now, e.g. to drive through an award box; 0 when it asks nothing.
  float swerveOffset = 0.0f;

  /// The tilt (accelerometer x, g) last set.
  float lastTilt() const { return lastTilt_; }
  /// Whether it held the handbrake axis in the last step (for a corner).
  bool braking() const { return braking_; }
  /// Whether it is holding the back button to reverse out of what it ran into.
  bool reversing() const { return reverseLeft_ > 0.0f; }
  /// How many times it has reversed out since start.
  int reversals() const { return reversals_; }
  /// Metres driven along the circuit since start, laps included.
  float progressDistance() const { return progress_.distance(); }

 protected:
  void start() override;
  void fixedUpdate() override;
  void onDisable() override;

 private:
  CircuitProgress progress_;
  glm::vec3 lastPosition_{0.0f};
  bool hasLast_ = false;
  float speed_ = 0.0f;
  Overtaking overtaking_;
  float lastTilt_ = 0.0f;
  bool braking_ = false;
  bool underway_ = false;     // the car has driven since start
  float slowSeconds_ = 0.0f;  // how long it has been under stuckSpeed
  float reverseLeft_ = 0.0f;  // seconds of reversing to go
  bool heldReverse_ = false;  // the button override is set
  int reversals_ = 0;
};

}  // namespace bl
