/*
 * Finds the controller and tilt factor once at creation, then turns tilt into one Move call per
 * physics step.
 */
#include "cars/user_input_driver.h"

#include "shared/steering_settings.h"
#include "platform/core/object.h"
#include "platform/input/input.h"

namespace bl {

void UserInputDriver::start() {
  m_Car = gameObject().getComponent<CarDrive>();
  tiltFactor_ = steering::sensitivityFactor();
}

void UserInputDriver::fixedUpdate() {
  // Skips Move altogether rather than sending zero throttle.
  if (!isRunningCar) return;
  CarDrive* car = m_Car.get();
  if (!car) return;
  car->Move(steering::steerInput(Input::acceleration().x, tiltFactor_), 1.0f, 0.0f, Input::getAxis("Jump"));
}

}  // namespace bl
