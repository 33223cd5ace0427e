#pragma once
/// UserInputDriver: drives my car from the player: tilt steers (the
/// accelerometer's x, in g, times the tilt sensitivity read at its creation,
/// plus the on-screen steering buttons), the throttle is always full, the axis "Jump" is the
/// handbrake. Feeds the vehicle controller every physics step while enabled and
/// isRunningCar is set (the brake button clears it while held).
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/vehiclekit/car_drive.h"

namespace bl {

class UserInputDriver : public Behaviour {
 public:
  bool isRunningCar = true;  ///< false: sends nothing (brake held)

  /// The controller this driver feeds (found on the same object at creation).
  CarDrive* controller() const { return m_Car.get(); }

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  Ref<CarDrive> m_Car;
  float tiltFactor_ = 1.0f;
};

}  // namespace bl
