#pragma once
/// PathEditorScript: a closed route given by the objects below its own object.
///
/// The waypoints are collected once when the scene is built (collectPathObjects),
/// not every frame, so a route keeps its shape while its objects move or switch off.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class PathEditorScript : public Behaviour {
 public:
  /// The route's waypoints in order.
  std::vector<Ref<GameObject>> path_objects;

  /// Fills path_objects with every active object below this one, depth first in
  /// hierarchy order, this object excluded. Call once the route is built.
  void collectPathObjects();
};

}  // namespace bl
