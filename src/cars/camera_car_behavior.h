#pragma once
/// cameraCarBehavior: keeps its object turned to a car's heading, ignoring the
/// car's pitch and roll, so a camera mounted on it never rolls with the car.
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class cameraCarBehavior : public Behaviour {
 public:
  Ref<GameObject> car;  ///< the car to follow
  float carX = 0.0f;    ///< the car's pitch this frame, degrees
  float carY = 0.0f;    ///< the car's heading this frame, degrees
  float carZ = 0.0f;    ///< the car's roll this frame, degrees

 protected:
  void update() override;
};

}  // namespace bl
