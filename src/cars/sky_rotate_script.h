#pragma once
/// SkyRotateScript: turns the scene's sky by `speed` degrees a second of engine
/// time, so the clouds keep drifting across scene loads.
#include "platform/core/behaviour.h"

namespace bl {

class SkyRotateScript : public Behaviour {
 public:
  float speed = 0.5f;  ///< degrees per second

 protected:
  void update() override;
};

}  // namespace bl
