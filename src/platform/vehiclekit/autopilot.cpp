#include "autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/math_constants.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "speed_planner.h"

namespace bl {

namespace {
constexpr float kUnderwaySpeed = 3.0f;  // m/s: the car has been released and is driving
// m in one step beyond twice what its speed moves it: a recovery moved the car.
constexpr float kRecoveryJump = 1.0f;
}  // namespace

void Autopilot::start() {
  if (!circuit) circuit = gameObject().engine().firstComponentOfType<WaypointCircuit>();
}

void Autopilot::fixedUpdate() {
  WaypointCircuit* c = circuit.get();
  if (!c || c->length() <= 0.0f) return;
  glm::vec3 pos = transform().position();
  const float dt = Time::fixedDeltaTime();
  // A recovery moves the car by metres in one step, which no drive does.
  const bool lifted = hasLast_ && glm::length(pos - lastPosition_) > kRecoveryJump + 2.0f * speed_ * dt;
  if (hasLast_) speed_ += (glm::length(pos - lastPosition_) / dt - speed_) * 0.2f;
  lastPosition_ = pos;
  hasLast_ = true;
  underway_ = underway_ || speed_ > kUnderwaySpeed;
  if (lifted) {
    // Set back on the road, maybe behind where it had got to: aim from there.
    progress_.reseat(*c, pos);
    reverseLeft_ = 0.0f;
    slowSeconds_ = 0.0f;
  } else if (reverseLeft_ > 0.0f) {
    reverseLeft_ = std::max(0.0f, reverseLeft_ - dt);
  } else if (underway_) {
    slowSeconds_ = speed_ < stuckSpeed ? slowSeconds_ + dt : 0.0f;
    if (slowSeconds_ >= stuckSeconds) {
      reverseLeft_ = reverseSeconds;
      slowSeconds_ = 0.0f;
      ++reversals_;
    }
  }
  float along = progress_.update(*c, pos);
  const float ahead = along + lookAhead + lookAheadPerSpeed * speed_;
  glm::vec3 aim = c->routePosition(ahead);
  float side = swerveOffset;
  if (overtake) {
    // Past a slower car on the straights, as a player would: aim a little to one side.
    const float limit = plannedSpeed(*c, along, speed_, CornerPlan{cornerGrip, brakeDecel, 1.0f});
    const bool straight = c->curvature(along + 10.0f, 16.0f) < kPassCurvature;
    side += overtaking_.update(transform(), gameObject().getComponent<Rigidbody>(), speed_, limit, straight,
                               Time::time(), dt);
  }
  if (side != 0.0f) {
    const glm::vec3 dir = c->routePoint(ahead).direction;
    aim += glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::vec3(dir.x, 0.0f, dir.z))) * side;
  }
  glm::vec3 local = transform().inverseTransformDirection(aim - pos);
  float angle = std::atan2(local.x, local.z) * kDegreesPerRadian;
  lastTilt_ = std::clamp(angle * tiltPerDegree, -1.0f, 1.0f);
  // Backing out, the tilt works the other way round: steering away from the
  // line swings the nose towards it.
  if (reverseLeft_ > 0.0f) lastTilt_ = angle > 0.0f ? -1.0f : 1.0f;
  // A phone lying flat reads -1 g on z; only x steers.
  Input::setAccelerationOverride(glm::vec3(lastTilt_, 0.0f, -1.0f));
  if (brakeForCorners) {
    float limit = plannedSpeed(*c, along, speed_, CornerPlan{cornerGrip, brakeDecel, 1.0f});
    // Hysteresis: brake when clearly too fast, release once under the limit.
    braking_ = reverseLeft_ <= 0.0f && (braking_ ? speed_ > limit : speed_ > limit + brakeMargin);
    Input::setAxisOverride("Jump", braking_ ? 1.0f : 0.0f);
  }
  const bool reverse = reverseLeft_ > 0.0f;
  if (reverse || heldReverse_)
    Input::setButtonOverride("Reverse", reverse ? std::optional(true) : std::nullopt);
  heldReverse_ = reverse;
}

void Autopilot::onDisable() {
  if (hasLast_) {
    Input::setAccelerationOverride(std::nullopt);
    Input::setAxisOverride("Jump", std::nullopt);
  }
  if (heldReverse_) Input::setButtonOverride("Reverse", std::nullopt);
  braking_ = false;
  hasLast_ = false;
  underway_ = false;
  slowSeconds_ = 0.0f;
  reverseLeft_ = 0.0f;
  heldReverse_ = false;
}

}  // namespace bl
