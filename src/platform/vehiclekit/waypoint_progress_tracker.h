#pragma once
/// WaypointProgressTracker: follows its car's progress along a WaypointCircuit and
/// keeps a target object ahead of the car on the route; the AI driver steers at
/// that target. The target runs further ahead the faster the car goes.
///
/// Works in the physics step while enabled; switched off, the target stays where
/// it was. With no target set, start() makes one ("<car name> Target").
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "waypoint_circuit.h"

namespace bl {

class WaypointProgressTracker : public Behaviour {
 public:
  /// The route to follow (set by the scene or the car's builder).
  Ref<WaypointCircuit> circuit;
  /// The object moved ahead of the car; made at start when unset.
  Ref<GameObject> target;
  /// Target lead at standstill, metres.
  float lookAheadForTargetOffset = 7.0f;
  /// Extra target lead per m/s of speed, seconds.
  float lookAheadForTargetFactor = 0.35f;

  /// Total metres driven along the route since the car was seated, laps included.
  float progressDistance() const { return progress_.distance(); }
  /// Laps driven along the route as a fraction (1.5 = one and a half laps).
  float lapProgress() const;
  /// Route point at the car's progress.
  WaypointCircuit::RoutePoint progressPoint() const;
  /// Car speed along its path, m/s, measured from its moves between steps.
  float speed() const { return speed_; }
  /// Seats the progress again at the route point nearest the car (after a reset
  /// of the race or a teleport).
  void reset();
  /// Seats the progress at the route point nearest the car, keeping the laps
  /// driven (the car was set back on the road), and moves the target with it.
  void reseat();

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  void placeTarget();
  CircuitProgress progress_;
  glm::vec3 lastPosition_{0.0f};
  bool hasLast_ = false;
  float speed_ = 0.0f;
};

}  // namespace bl
