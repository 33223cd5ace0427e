#include "overtaking.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bl {

namespace {
constexpr float kLook = 16.0f;         // m ahead
constexpr double kLookPeriod = 0.25;   // s between looks
constexpr double kHold = 2.5;          // s a pass lasts once begun
constexpr float kEase = 3.0f;          // m/s across
constexpr float kMinSpeed = 18.0f;     // m/s: off the start everyone is bunched
constexpr float kInTheWay = 2.2f;      // m to one side: further is not in the way
constexpr float kQueueGap = 9.0f;      // m: this close at the same pace is a queue
constexpr float kStoppedSpeed = 4.0f;  // m/s: a car slower than this ahead is in the way
}  // namespace

void Overtaking::look(const Transform& t, const Rigidbody* own, float speed, float desired, bool straight,
                      double now) {
  if (now < nextLook_) return;
  nextLook_ = now + kLookPeriod;
  const glm::vec3 forward = t.forward();
  RaycastHit hit;
  // From clear of this car's own nose, so the sweep cannot stop on it. Only
  // cars matter here, and sweeping the ground's triangles cost a seventh of a race.
  if (!Physics::sphereCastBodies(t.position() + forward * 4.2f + t.up() * 0.7f, 1.2f, forward, kLook, hit))
    return;
  const Rigidbody* other = hit.rigidbody;
  if (!other || other == own) return;
  const float theirs = glm::dot(other->velocity(), forward);
  const float side = glm::dot(other->gameObject().transform().position() - t.position(), t.right());
  if (std::fabs(side) > kInTheWay) return;
  // A car stopped in the way (stunned, spun, stuck) is driven round wherever it is.
  const bool stopped = theirs < kStoppedSpeed && hit.distance < kQueueGap + 4.0f;
  if (!stopped) {
    if (!straight || speed < kMinSpeed) return;
    const bool catching = std::max(speed, desired) > theirs + 0.5f;
    const bool queueing = hit.distance < kQueueGap && desired > theirs - 0.5f;
    if (!catching && !queueing) return;
  }
  target_ = side > 0.0f ? -kPassOffset : kPassOffset;
  until_ = now + kHold;
  aroundStopped_ = stopped;
}

float Overtaking::update(const Transform& car, const Rigidbody* own, float speed, float desired, bool straight,
                         double now, float dt) {
  look(car, own, speed, desired, straight, now);
  const float wanted = (straight || aroundStopped_) && now < until_ ? target_ : 0.0f;
  const float step = kEase * dt;
  offset_ += std::clamp(wanted - offset_, -step, step);
  return offset_;
}

}  // namespace bl
