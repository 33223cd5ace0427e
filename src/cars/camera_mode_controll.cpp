#include "cars/camera_mode_controll.h"

#include "platform/input/input.h"

namespace bl {

namespace {
void setActive(const Ref<GameObject>& rig, bool on) {
  if (auto* o = rig.get()) o->setActive(on);
}
}  // namespace

void CameraModeControll::cickOnVideoCam() {
  CamMode = (CamMode + 1) % 4;
  startSequence(ChangeCameraMode());
}

void CameraModeControll::update() {
  if (Input::getButtonDown("viewMode")) cickOnVideoCam();
}

Sequence CameraModeControll::ChangeCameraMode() {
  co_await waitSeconds(0.1f);
  // Each mode switches its own rig on and only the previous mode's rig off, so
  // two quick presses can leave two rigs on; the rigs' depth order decides then.
  switch (CamMode) {
    case 0:
      setActive(NormallCamera, true);
      CurrentCamera = NormallCamera;
      setActive(CloseCamera, false);
      break;
    case 1:
      setActive(FarCamera, true);
      CurrentCamera = FarCamera;
      setActive(NormallCamera, false);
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
