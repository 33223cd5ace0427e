#pragma once
/// MoveOnPathScript: carries its object around the waypoints of a
/// PathEditorScript at a steady speed, turning smoothly towards the next one.
/// No physics: the object is moved directly every frame.
#include "cars/path_editor_script.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace bl {

class MoveOnPathScript : public Behaviour {
 public:
  Ref<PathEditorScript> pathToFollow;  ///< the route
  int currentWayPointID = 0;           ///< index of the waypoint being approached
  float speed = 10.0f;                 ///< units per second
  float reachDistance = 1.0f;          ///< units: closer than this counts as reached
  float speedToRotate = 2.0f;          ///< slerp factor per second
  Ref<GameObject> currentWayPoint;     ///< the waypoint being approached

 protected:
  void update() override;
};

}  // namespace bl
