#pragma once
/// AiDriver: drives an enemy car along its WaypointProgressTracker's circuit
/// through the car's CarDrive (the vehicle controller's Move), every physics step.
///
/// Steering: towards the tracker's target, moved sideways by this car's own line
/// offset. Speed: it looks ahead along the circuit for curvature and keeps to the
/// speed from which it can still brake down to each coming corner's speed, so it
/// brakes before hairpins and runs flat out on the straights. Each car draws its
/// own line offset and pace at start() from its own Random, and a car that
/// closes on another one ahead moves over to the side with more room to pass
/// it, so the AI cars do not drive in a queue.
///
/// Blocked (slower than 1 m/s for a moment while it asks to go: nose against a
/// wall, a car or a bank), it backs out for a moment, steering so the nose
/// swings towards its target, as a player would, and drives on; slow and
/// facing the wrong way (spun round), it backs round the same way.
///
/// While m_Driving is cleared the driver stops driving and brakes the car.
#include "car_drive.h"
#include "overtaking.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/random.h"

namespace bl {

class WaypointProgressTracker;
class WaypointCircuit;

class AiDriver : public Behaviour {
 public:
  /// CurrentSpeed() figure per m/s of body speed (the vehicle controller's factor).
  static constexpr float kSpeedFigurePerMetrePerSecond = 20.236937f;

  /// Driving flag: cleared, the driver only brakes (stuck recovery sets it again).
  bool m_Driving = true;
  /// Object to steer at; unset means the tracker's target.
  Ref<GameObject> m_Target;
  /// Steering per degree of angle to the target (1/40: full lock at 40 degrees;
  /// with the target a car length or more ahead that asks about the lock the
  /// curve needs, not more, so the front tyres do not scrub).
  float m_SteerSensitivity = 1.0f / 40.0f;
  /// Sideways grip the driver trusts in corners, m/s^2.
  float m_CornerGrip = 9.0f;
  /// Deceleration the driver plans its braking with, m/s^2.
  float m_BrakeDecel = 9.0f;
  /// Speed gap (m/s) over which throttle and brake go from none to full.
  float m_SpeedGap = 3.0f;
  /// Corner and top speed factor of this car (drawn at start when m_RandomizeLine).
  float m_PaceFactor = 1.0f;
  /// Sideways offset of this car's line from the circuit, metres (+ right).
  float m_LateralOffset = 0.0f;
  /// Further sideways move of the line (m, + right) the game asks for now,
  /// e.g. to steer into a car alongside; 0 when it asks nothing.
  float m_SwerveOffset = 0.0f;
  /// Draw m_PaceFactor (0.93..1.0) and m_LateralOffset (-2..2 m) at start().
  bool m_RandomizeLine = true;
  /// Multiplies m_PaceFactor at start() (a ground's pace, set before then).
  float m_PaceScale = 1.0f;
  /// Blocked this long (s) under m_BlockedSpeed (m/s), it backs out for m_ReverseSeconds.
  float m_BlockedSpeed = 1.0f;
  float m_BlockedSeconds = 0.8f;
  float m_ReverseSeconds = 1.4f;
  /// Whether it is backing out now, and how often it has since start.
  bool reversing() const { return reverseLeft_ > 0.0f; }
  int reversals() const { return reversals_; }
  /// Which car's stream of random draws this driver takes (set before start()
  /// by the game: the enemy's number), so each car draws its own line.
  uint32_t randomOwner = 0;

  /// Desired speed in m/s for a car `progress` metres along `circuit` now going
  /// `speed` m/s: the lowest speed from which every corner ahead can still be
  /// made. Exposed for tests and tuning.
  float desiredSpeed(const WaypointCircuit& circuit, float progress, float speed) const;
  /// Steering (-1..1) to head for the target from the car's pose.
  float steeringTowards(glm::vec3 targetPosition) const;
  /// Degrees from the car's nose to the target (-180..180, right positive).
  float angleTowards(glm::vec3 targetPosition) const;

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  /// The first component of type T on this object, looked up again only once
  /// the remembered one is gone (a lookup every step shows in the profile).
  template <class T>
  T* firstComponent(Ref<T>& slot) const;

  /// Counts how long the car has been blocked and starts a reversal; true
  /// while one runs.
  bool backingOut(float speed, float accel, float angle, float dt);

  Random random_{0};
  float blockedFor_ = 0.0f;
  float reverseLeft_ = 0.0f;
  bool turningRound_ = false;  // the reversal turns a car facing the wrong way
  int reversals_ = 0;
  float wanderPhase_ = 0.0f;
  Overtaking overtaking_;
  mutable Ref<CarDrive> car_;
  mutable Ref<WaypointProgressTracker> tracker_;
};

}  // namespace bl
