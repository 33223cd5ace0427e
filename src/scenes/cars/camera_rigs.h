#pragma once
/// The race's cameras: four rigs following my car (normal, far, first-person,
/// close), the countdown's start camera, the camera switcher and the sound
/// listener (which rides behind my car, so every view hears the same).
///
/// Only the normal rig starts on. The start camera has the highest depth, so it
/// shows until the countdown hides it at "Go!". The scene assembly binds the
/// camera button to modeControl->clickOnVideoCam() (see car_hud.h).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "cars/camera_mode_control.h"
#include "platform/core/engine.h"

namespace bl {

struct CameraRigs {
  GameObject* normal = nullptr;               ///< mode 0
  GameObject* far = nullptr;                  ///< mode 1
  GameObject* firstPerson = nullptr;          ///< mode 2
  GameObject* close = nullptr;                ///< mode 3
  GameObject* firstCamera = nullptr;          ///< frames the start grid during the countdown
  GameObject* listener = nullptr;             ///< the AudioListener, behind my car
  CameraModeControl* modeControl = nullptr;   ///< on its own object
};

/// Builds the rigs; `gridPosition`/`gridRotation` is my car's start place, which
/// the start camera frames from ahead of the grid.
CameraRigs buildCameraRigs(Engine& engine, glm::vec3 gridPosition, glm::quat gridRotation);

}  // namespace bl
