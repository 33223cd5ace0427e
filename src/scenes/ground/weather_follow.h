#pragma once
/// WeatherFollowCamera: keeps the weather's emitter (snow, leaves, petals, dust)
/// above the camera in use, so it falls wherever the player looks without
/// filling the whole ground.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace bl {

class WeatherFollowCamera : public Behaviour {
 public:
  /// Metres above the camera the particles start falling.
  float height = 18.0f;
  /// Metres ahead of the camera, so they fill the view.
  float ahead = 14.0f;

 protected:
  void update() override;
};

}  // namespace bl
