#pragma once
/// My car's HUD pieces on the race canvas: the brake and back buttons (held
/// with a finger, bottom left), the camera button (top right) and the nitro
/// panel "NitroObject" with its count and button (right side, hidden until a
/// nitro award). Buttons are touch sized (at least 140 reference pixels).
#include "cars/brake_touch.h"
#include "cars/camera_mode_control.h"
#include "cars/nitro_my_car_script.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace bl {

struct CarHud {
  GameObject* brakeControls = nullptr;  ///< carries BrakeTouch; the brakeManager, inactive
  BrakeTouch* brakeTouch = nullptr;
  Button* brakeButton = nullptr;
  Button* backButton = nullptr;
  Button* cameraButton = nullptr;
  GameObject* nitroObject = nullptr;  ///< "NitroObject", inactive until a nitro award
  NitroMyCarScript* nitro = nullptr;
  Button* nitroButton = nullptr;
};

/// Builds the pieces under `canvas`. `carsBodiesChangeObject` carries my car's
/// body builder; `cameras` is the camera switcher the camera button drives.
CarHud buildCarHud(GameObject& canvas, GameObject& carsBodiesChangeObject, CameraModeControl& cameras);

}  // namespace bl
