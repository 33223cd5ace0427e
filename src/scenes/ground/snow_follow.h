#pragma once
/// SnowFollowCamera: keeps the falling-snow emitter above the camera in use, so
/// snow falls wherever the player looks without filling the whole ground.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace bl {

class SnowFollowCamera : public Behaviour {
 public:
  /// Metres above the camera the snow starts falling.
  float height = 18.0f;
  /// Metres ahead of the camera, so the flakes fill the view.
  float ahead = 14.0f;

 protected:
  void update() override;
};

}  // namespace bl
