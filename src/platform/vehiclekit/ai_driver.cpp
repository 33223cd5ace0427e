#include "ai_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/math_constants.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "speed_planner.h"
#include "waypoint_circuit.h"
#include "waypoint_progress_tracker.h"

namespace bl {

namespace {
// Below this CurrentSpeed() figure the foot brake reverses the car, so a halted
// AI car holds itself with the handbrake only.
constexpr float kReverseThresholdFigure = 5.0f;
// Sideways wander of the line, metres, and its rate, radians per second.
constexpr float kWanderAmount = 0.6f;
constexpr float kWanderRate = 0.35f;
// The own line never strays further than this from the circuit (m): the road's
// edge is a few metres beyond.
constexpr float kMaxLineOffset = 4.5f;
// Slower than this (m/s) and facing further than kWrongWayDegrees from the
// target, the car backs round until it faces within kTurnedRoundDegrees of it.
constexpr float kTurnRoundSpeed = 6.0f;
constexpr float kWrongWayDegrees = 110.0f;
constexpr float kTurnedRoundDegrees = 60.0f;
// The driver's own line, pace and wander, one stream per owner.
constexpr std::string_view kLinePurpose = "ai-line";
}  // namespace

void AiDriver::start() {
  random_ = Random(kLinePurpose, randomOwner);
  if (m_RandomizeLine) {
    m_PaceFactor = random_.range(0.93f, 1.0f);
    m_LateralOffset = random_.range(-2.0f, 2.0f);
  }
  m_PaceFactor *= m_PaceScale;
  wanderPhase_ = random_.range(0.0f, kTwoPi);
}

float AiDriver::desiredSpeed(const WaypointCircuit& circuit, float progress, float speed) const {
  return plannedSpeed(circuit, progress, speed, CornerPlan{m_CornerGrip, m_BrakeDecel, m_PaceFactor});
}

float AiDriver::angleTowards(glm::vec3 targetPosition) const {
  glm::vec3 local = transform().inverseTransformDirection(targetPosition - transform().position());
  if (std::fabs(local.x) < 1e-6f && std::fabs(local.z) < 1e-6f) return 0.0f;
  return std::atan2(local.x, local.z) * kDegreesPerRadian;
}

float AiDriver::steeringTowards(glm::vec3 targetPosition) const {
  return std::clamp(angleTowards(targetPosition) * m_SteerSensitivity, -1.0f, 1.0f);
}

template <class T>
T* AiDriver::firstComponent(Ref<T>& slot) const {
  if (T* known = slot.get()) return known;
  T* found = gameObject().getComponent<T>();
  slot = Ref<T>(found);
  return found;
}

void AiDriver::fixedUpdate() {
  CarDrive* car = firstComponent(car_);
  if (!car) return;
  auto* tracker = firstComponent(tracker_);
  GameObject* target = m_Target.get();
  if (!target && tracker) target = tracker->target.get();
  float speedFigure = car->CurrentSpeed();
  if (!m_Driving || !target) {
    blockedFor_ = reverseLeft_ = 0.0f;
    car->Move(0.0f, 0.0f, speedFigure > kReverseThresholdFigure ? -1.0f : 0.0f, 1.0f);
    return;
  }
  float speed = speedFigure / kSpeedFigurePerMetrePerSecond;
  WaypointCircuit* circuit = tracker ? tracker->circuit.get() : nullptr;

  // The own line: offset sideways from the target, eased off in tight corners so
  // the inside car does not clip the kerb.
  float progress = tracker ? tracker->progressDistance() : 0.0f;
  float k = circuit ? circuit->curvature(progress + 10.0f, 16.0f) : 0.0f;
  float ease = std::clamp(1.0f - k * 25.0f, 0.3f, 1.0f);
  float wander = kWanderAmount * std::sin(kWanderRate * float(Time::time()) + wanderPhase_);

  // Top speed: the controller's top-speed figure read as miles per hour; the
  // controller caps below it anyway, so this only guards a bad setting.
  float top = car->MaxSpeed() > 0.0f ? car->MaxSpeed() / 2.2369363f : 90.0f;
  float desired = top * m_PaceFactor;
  if (circuit) desired = std::min(desired, desiredSpeed(*circuit, progress, speed));

  // Passing moves are for the straights: in a bend the car keeps its line.
  const float pass = overtaking_.update(transform(), gameObject().getComponent<Rigidbody>(), speed, desired,
                                        k < kPassCurvature, Time::time(), Time::fixedDeltaTime());
  glm::vec3 aim = target->transform().position() +
                  target->transform().right() * (std::clamp(m_LateralOffset + wander + pass + m_SwerveOffset,
                                                            -kMaxLineOffset, kMaxLineOffset) *
                                                 ease);
  const float angle = angleTowards(aim);
  float steering = std::clamp(angle * m_SteerSensitivity, -1.0f, 1.0f);

  float accel = 0.0f, footbrake = 0.0f;
  float gap = desired - speed;
  if (gap >= 0.0f) {
    accel = std::clamp(gap / m_SpeedGap + 0.2f, 0.0f, 1.0f);
    // Hard lock at speed scrubs more than it turns: lift a little.
    accel *= 1.0f - 0.4f * std::max(0.0f, std::fabs(steering) - 0.6f) / 0.4f;
  } else if (-gap > 0.5f) {
    footbrake = -std::clamp(-gap / m_SpeedGap, 0.0f, 1.0f);
  }
  if (backingOut(speed, accel, angle, Time::fixedDeltaTime())) {
    // Backing up, the steering works the other way round.
    car->Move(steering > 0.0f ? -1.0f : 1.0f, 0.0f, -1.0f, 0.0f);
    return;
  }
  car->Move(steering, accel, footbrake, 0.0f);
}

bool AiDriver::backingOut(float speed, float accel, float angle, float dt) {
  if (reverseLeft_ > 0.0f) {
    reverseLeft_ = std::max(0.0f, reverseLeft_ - dt);
    // Turned round enough: a forward turn from here stays on the road.
    if (turningRound_ && std::fabs(angle) < kTurnedRoundDegrees) reverseLeft_ = 0.0f;
    return reverseLeft_ > 0.0f;
  }
  blockedFor_ = speed < m_BlockedSpeed && accel > 0.0f ? blockedFor_ + dt : 0.0f;
  // Slow and facing the wrong way (spun round): a forward U-turn would sweep
  // across the whole road and off it; back round instead, as in a three-point turn.
  turningRound_ = speed < kTurnRoundSpeed && std::fabs(angle) > kWrongWayDegrees;
  if (blockedFor_ < m_BlockedSeconds && !turningRound_) return false;
  blockedFor_ = 0.0f;
  reverseLeft_ = m_ReverseSeconds;
  ++reversals_;
  return true;
}

}  // namespace bl
