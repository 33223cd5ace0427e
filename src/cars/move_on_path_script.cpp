/*
 * Moves its object in a straight line towards the current waypoint each frame while blending its
 * rotation to face it, and returns to the first waypoint after the last. With no path, an empty
 * list or a dead waypoint, the object stays where it is for that frame.
 */
#include "cars/move_on_path_script.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace bl {

void MoveOnPathScript::update() {
  PathEditorScript* path = pathToFollow.get();
  if (!path || path->path_objects.empty()) return;
  const int count = static_cast<int>(path->path_objects.size());
  if (currentWayPointID < 0 || currentWayPointID >= count) currentWayPointID = 0;
  currentWayPoint = path->path_objects[currentWayPointID];
  GameObject* waypoint = currentWayPoint.get();
  if (!waypoint) return;

  const float t = Time::deltaTime();
  Transform& self = transform();
  const glm::vec3 from = self.position();
  const glm::vec3 target = waypoint->transform().position();
  const glm::vec3 toTarget = target - from;
  const float distance = glm::length(toTarget);

  const float step = speed * t;
  // Lands exactly on the target when the step would pass it, which also keeps a zero distance out
  // of the division.
  self.setPosition(distance <= step || distance <= 0.0f ? target : from + toTarget / distance * step);
  if (distance > 1e-5f) {
    const glm::quat look = lookRotation(toTarget / distance);
    // The clamp keeps a long frame from turning past the target: 2 per second over 0.6 s would
    // give 1.2.
    const float f = glm::clamp(speedToRotate * t, 0.0f, 1.0f);
    self.setRotation(glm::slerp(self.rotation(), look, f));
  }

  // Measured before the move, so the turn to the next waypoint comes early.
  if (distance <= reachDistance) ++currentWayPointID;
  if (currentWayPointID >= count) currentWayPointID = 0;
}

}  // namespace bl
