/*
 * Turns a car's position into progress along a circuit and places a target object ahead of it.
 * Each physics step estimates speed from the distance moved, advances the progress, then sets the
 * target at a lead that grows with that speed. Both reset paths drop the speed history, so a jump
 * is not read as motion.
 */
#include "waypoint_progress_tracker.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace bl {

float WaypointProgressTracker::lapProgress() const {
  const WaypointCircuit* c = circuit.get();
  return c && c->length() > 0.0f ? progress_.distance() / c->length() : 0.0f;
}

WaypointCircuit::RoutePoint WaypointProgressTracker::progressPoint() const {
  const WaypointCircuit* c = circuit.get();
  return c ? c->routePoint(progress_.distance()) : WaypointCircuit::RoutePoint{};
}

// The target stays put until the next fixedUpdate() seats the progress afresh.
void WaypointProgressTracker::reset() {
  progress_.reset();
  hasLast_ = false;
  speed_ = 0.0f;
}

void WaypointProgressTracker::reseat() {
  WaypointCircuit* c = circuit.get();
  if (!c) return;
  progress_.reseat(*c, transform().position());
  hasLast_ = false;
  speed_ = 0.0f;
  placeTarget();
}

void WaypointProgressTracker::start() {
  if (!target) target = &gameObject().engine().createObject(gameObject().name() + " Target");
  if (WaypointCircuit* c = circuit.get()) {
    progress_.update(*c, transform().position());
    placeTarget();
  }
}

void WaypointProgressTracker::fixedUpdate() {
  WaypointCircuit* c = circuit.get();
  if (!c || c->length() <= 0.0f) return;
  glm::vec3 pos = transform().position();
  if (hasLast_) {
    // Each step closes a fifth of the gap to a reading capped at 120: from 30 m/s, a jump read as
    // 500 gives 30 + 90 * 0.2 = 48.
    float measured = glm::length(pos - lastPosition_) / Time::fixedDeltaTime();
    // Smoothed: the recovery moves teleport the car and would jerk the lead.
    speed_ += (std::min(measured, 120.0f) - speed_) * 0.2f;
  }
  lastPosition_ = pos;
  hasLast_ = true;
  progress_.update(*c, pos);
  placeTarget();
}

void WaypointProgressTracker::placeTarget() {
  GameObject* t = target.get();
  const WaypointCircuit* c = circuit.get();
  if (!t || !c) return;
  // With the default leads, 20 m/s gives 7 + 0.35 * 20 = 14 m.
  float lead = lookAheadForTargetOffset + lookAheadForTargetFactor * speed_;
  WaypointCircuit::RoutePoint p = c->routePoint(progress_.distance() + lead);
  t->transform().setPositionAndRotation(p.position, lookRotation(p.direction));
}

}  // namespace bl
