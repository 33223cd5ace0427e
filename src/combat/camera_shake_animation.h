#pragma once
/// CameraShakeAnimation: the animation of "CameraCubes". While it is enabled
/// the race cameras (tagged "MainCamera") shake: each frame a small random turn
/// is added after the rigs have placed them. The weapons switch it on while
/// they fire. Starts switched off.
#include "platform/core/behaviour.h"
#include "platform/core/random.h"

namespace bl {

class CameraShakeAnimation : public Behaviour {
 public:
  /// Largest turn a frame, degrees.
  float amplitude = 0.7f;

 protected:
  void start() override;
  void update() override;

 private:
  Random random_{0};
};

}  // namespace bl
