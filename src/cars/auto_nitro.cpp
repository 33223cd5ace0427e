/*
 * Each physics step runs a chain of checks, and a step that passes them all clicks the panel's
 * nitro button. A missing panel, autopilot, body or circuit just means no boost.
 */
#include "cars/auto_nitro.h"

#include <glm/glm.hpp>

#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehiclekit/autopilot.h"
#include "platform/vehiclekit/speed_planner.h"

namespace bl {

namespace {
constexpr float kStraightSampleMetres = 10.0f;
constexpr float kStraightWindowMetres = 16.0f;
}  // namespace

bool AutoNitroScript::straightFrom(float distance) const {
  auto* pilot = gameObject().getComponent<Autopilot>();
  WaypointCircuit* circuit = pilot ? pilot->circuit.get() : nullptr;
  if (!circuit || circuit->length() <= 0.0f) return false;
  // The default 60 m gives seven samples, at 0, 10 and so on to 60; one at or over the limit fails
  // the stretch.
  for (float d = 0.0f; d <= straightAhead; d += kStraightSampleMetres)
    if (circuit->curvature(distance + d, kStraightWindowMetres) >= kPassCurvature) return false;
  return true;
}

void AutoNitroScript::fixedUpdate() {
  NitroMyCarScript* panel = nitro.get();
  if (!panel || panel->nitroNumber <= 0 || !panel->gameObject().activeInHierarchy()) return;
  auto* pilot = gameObject().getComponent<Autopilot>();
  if (!pilot || pilot->braking()) return;
  if (Time::time() - lastBoost_ < secondsBetweenBoosts) return;
  auto* body = gameObject().getComponent<Rigidbody>();
  if (!body || glm::length(body->velocity()) < minimumSpeed) return;
  if (!straightFrom(pilot->progressDistance())) return;
  // Stamped only after every check has passed, so a refused step does not restart the wait.
  lastBoost_ = Time::time();
  panel->NitroButtonClick();
}

}  // namespace bl
