#pragma once
/// Small stand-ins for the game's car, for driving tests of the vehicle kit:
/// TestCar is a kinematic car (bicycle model with a grip limit) behind the
/// CarDrive interface, TiltDriver drives it the way my car's driver does
/// (steering = tilt x, full throttle).
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/math_constants.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/vehiclekit/ai_driver.h"
#include "platform/vehiclekit/car_drive.h"

namespace bl::test {

class TestCar : public CarDrive {
 public:
  float accel = 6.0f;        ///< m/s^2 at standstill, falling to 0 at top speed
  float brakeDecel = 11.0f;  ///< m/s^2 at full foot brake
  float topSpeed = 42.0f;    ///< m/s
  float maxSteerDeg = 28.0f;
  float wheelbase = 2.6f;  ///< m
  float grip = 11.0f;      ///< m/s^2 of sideways acceleration before it slides
  float speed = 0.0f;      ///< m/s
  int slideSteps = 0;      ///< steps it ran out of grip
  int moves = 0;
  /// Ground height under (x, z); none keeps the car's height.
  std::function<float(glm::vec3)> groundHeight;
  float lastSteer = 0, lastAccel = 0, lastFoot = 0, lastHand = 0;

  void Move(float steering, float a, float footbrake, float handbrake) override {
    ++moves;
    lastSteer = std::clamp(steering, -1.0f, 1.0f);
    lastAccel = std::clamp(a, 0.0f, 1.0f);
    lastFoot = std::clamp(footbrake, -1.0f, 0.0f);
    lastHand = std::clamp(handbrake, 0.0f, 1.0f);
    float dt = Time::fixedDeltaTime();
    float dv = lastAccel * accel * (1.0f - speed / topSpeed) + lastFoot * brakeDecel - lastHand * 7.0f;
    speed = std::max(0.0f, speed + dv * dt);
    float yawRate = speed / wheelbase * std::tan(lastSteer * maxSteerDeg / kDegreesPerRadian);
    if (speed > 0.5f && std::fabs(yawRate * speed) > grip) {
      yawRate = std::copysign(grip / speed, yawRate);  // understeer: it runs wide
      ++slideSteps;
    }
    Transform& t = transform();
    glm::vec3 e = t.eulerAngles();
    float heading = e.y + yawRate * dt * kDegreesPerRadian;
    t.setEulerAngles({0.0f, heading, 0.0f});
    glm::vec3 next = t.position() + t.forward() * speed * dt;
    if (groundHeight) next.y = groundHeight(next);
    t.setPosition(next);
  }
  float CurrentSpeed() const override { return speed * AiDriver::kSpeedFigurePerMetrePerSecond; }
  float MaxSpeed() const override { return topSpeed * 2.2369363f; }
  float Revs() const override { return std::clamp(speed / topSpeed, 0.0f, 1.0f); }
  float AccelInput() const override { return lastAccel; }
};

/// Steers with the tilt reading at full throttle, handbrake on "Jump", like my car's driver.
class TiltDriver : public Behaviour {
 protected:
  void fixedUpdate() override {
    if (auto* car = gameObject().getComponent<CarDrive>())
      car->Move(Input::acceleration().x, 1.0f, 0.0f, Input::getAxis("Jump"));
  }
};

}  // namespace bl::test
