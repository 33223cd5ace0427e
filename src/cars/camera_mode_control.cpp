#include "cars/camera_mode_control.h"

#include "platform/input/input.h"

namespace bl {

namespace {
void setActive(const Ref<GameObject>& rig, bool on) {
  if (auto* o = rig.get()) o->setActive(on);
}
}  // namespace

void CameraModeControl::clickOnVideoCam() {
  CamMode = (CamMode + 1) % 4;
  startSequence(ChangeCameraMode());
}

void CameraModeControl::update() {
  if (Input::getButtonDown("viewMode")) clickOnVideoCam();
}

Sequence CameraModeControl::ChangeCameraMode() {
  co_await waitSeconds(0.1f);
  // Each mode switches its own rig on and only the previous mode's rig off, so
  // two quick presses can leave two rigs on; the rigs' depth order decides then.
  switch (CamMode) {
    case 0:
      setActive(NormalCamera, true);
      CurrentCamera = NormalCamera;
      setActive(CloseCamera, false);
      break;
    case 1:
      setActive(FarCamera, true);
      CurrentCamera = FarCamera;
      setActive(NormalCamera, false);
      break;
    case 2:
      setActive(FPCamera, true);
      CurrentCamera = FPCamera;
      setActive(FarCamera, false);
      break;
    default:
      setActive(CloseCamera, true);
      CurrentCamera = CloseCamera;
      setActive(FPCamera, false);
      break;
  }
}

}  // namespace bl
