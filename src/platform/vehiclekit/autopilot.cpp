#include "autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "speed_planner.h"

namespace bl {

void Autopilot::start() {
  if (circuit) return;
  for (GameObject* o : gameObject().engine().allObjects())
    if (auto* c = o->getComponent<WaypointCircuit>()) {
      circuit = c;
      break;
    }
}

void Autopilot::fixedUpdate() {
  WaypointCircuit* c = circuit.get();
  if (!c || c->length() <= 0.0f) return;
  glm::vec3 pos = transform().position();
  if (hasLast_) speed_ += (glm::length(pos - lastPosition_) / Time::fixedDeltaTime() - speed_) * 0.2f;
  lastPosition_ = pos;
  hasLast_ = true;
  float along = progress_.update(*c, pos);
  glm::vec3 aim = c->routePosition(along + lookAhead + lookAheadPerSpeed * speed_);
  glm::vec3 local = transform().inverseTransformDirection(aim - pos);
  float angle = std::atan2(local.x, local.z) * 57.29578f;
  lastTilt_ = std::clamp(angle * tiltPerDegree, -1.0f, 1.0f);
  // A phone lying flat reads -1 g on z; only x steers.
  Input::setAccelerationOverride(glm::vec3(lastTilt_, 0.0f, -1.0f));
  if (brakeForCorners) {
    float limit = plannedSpeed(*c, along, speed_, CornerPlan{cornerGrip, brakeDecel, 1.0f});
    // Hysteresis: brake when clearly too fast, release once under the limit.
    braking_ = braking_ ? speed_ > limit : speed_ > limit + brakeMargin;
    Input::setAxisOverride("Jump", braking_ ? 1.0f : 0.0f);
  }
}

void Autopilot::onDisable() {
  if (hasLast_) {
    Input::setAccelerationOverride(std::nullopt);
    Input::setAxisOverride("Jump", std::nullopt);
  }
  braking_ = false;
  hasLast_ = false;
}

}  // namespace bl
