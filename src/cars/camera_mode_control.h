#pragma once
/// CameraModeControl: cycles the race's four camera rigs (normal, far,
/// first-person, close) on the camera button or the "viewMode" input button.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class CameraModeControl : public Behaviour {
 public:
  Ref<GameObject> FPCamera;       ///< first-person rig
  Ref<GameObject> FarCamera;      ///< far rig
  Ref<GameObject> NormalCamera;   ///< normal rig (mode 0)
  Ref<GameObject> CloseCamera;    ///< close rig
  Ref<GameObject> CurrentCamera;  ///< rig switched on by the last switch
  int CamMode = 0;                ///< 0 normal, 1 far, 2 first-person, 3 close

  /// Bound to the on-screen camera button: next mode now, rigs switch 0.1 s later.
  void clickOnVideoCam();

 protected:
  void update() override;

 private:
  Sequence ChangeCameraMode();
};

}  // namespace bl
