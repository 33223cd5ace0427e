/*
 * Copies the car's yaw onto its own object each frame, and leaves it unturned while no car is set.
 */
#include "cars/camera_car_behavior.h"

#include "platform/core/transform.h"

namespace bl {

void cameraCarBehavior::update() {
  GameObject* c = car.get();
  if (!c) return;
  const glm::vec3 e = c->transform().eulerAngles();
  carX = e.x;
  carY = e.y;
  carZ = e.z;
  transform().setEulerAngles({0.0f, carY, 0.0f});
}

}  // namespace bl
