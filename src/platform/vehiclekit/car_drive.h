#pragma once
/// CarDrive: what drivers, the AI and the engine sound need of a car's vehicle
/// controller. The game's controller implements it, so this kit never depends
/// on the game. Find it with gameObject().getComponent<CarDrive>().
#include "platform/core/behaviour.h"

namespace bl {

class CarDrive : public Behaviour {
 public:
  ~CarDrive() override = default;
  /// Drives the car for this physics step: steering -1..1 (right positive),
  /// accel 0..1, footbrake -1..0 (negative brakes/reverses), handbrake 0..1.
  virtual void Move(float steering, float accel, float footbrake, float handbrake) = 0;
  /// Speed figure used for braking and gears (body speed in m/s x 20.236937).
  virtual float CurrentSpeed() const = 0;
  /// Top speed in the same figure as CurrentSpeed().
  virtual float MaxSpeed() const = 0;
  /// Engine revs 0..1 for the engine sound.
  virtual float Revs() const = 0;
  /// Last limited acceleration input 0..1.
  virtual float AccelInput() const = 0;
  // The enabled flag is Component::enabled()/setEnabled().

 protected:
  CarDrive() = default;
};

}  // namespace bl
