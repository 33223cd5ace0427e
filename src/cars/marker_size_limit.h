#pragma once
/// MarkerSizeLimit: keeps a marker over a car from filling the screen when a
/// camera comes close to it (a car alongside at the start, a close view).
///
/// Every frame, with d the distance from the nearest live camera: nearer than
/// nearDistance the marker is scaled by d / nearDistance, so it keeps the size
/// on screen it has at nearDistance (0.7 m at 7 m: under a tenth of the view's
/// height at a 58 degree field of view); nearer than hideDistance its meshes
/// are not drawn at all (the camera is practically at it). Farther, it is
/// left at the scale it was built with.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace bl {

class MarkerSizeLimit : public Behaviour {
 public:
  float nearDistance = 7.0f;  ///< metres
  float hideDistance = 1.5f;  ///< metres

 protected:
  void start() override;
  void update() override;

 private:
  void showMeshes(bool shown);
  glm::vec3 builtScale_{1.0f};
  bool shown_ = true;
};

}  // namespace bl
