#pragma once
/// CarTuning: how each car model drives. The dearer the car (prices 0 to
/// 500000 in model order) the faster or tougher it is, but the gaps are small
/// enough that every model can win a race.
#include <glm/glm.hpp>

#include "cars/vehicle_controller.h"

namespace bl {

struct CarTuning {
  int price;                 ///< garage price
  float mass;                ///< kg
  float torque;              ///< m_FullTorqueOverAllWheels, N·m
  float reverseTorque;       ///< N·m per wheel at full reverse
  float brakeTorque;         ///< N·m per wheel at full foot brake
  float topSpeed;            ///< m_Topspeed in MPH mode (caps at topSpeed / 6.236936 m/s)
  float maxSteerAngle;       ///< degrees
  float grip;                ///< sideways tyre stiffness
  float forwardGrip;         ///< forward tyre stiffness
  float steerHelper;         ///< 0..1
  float tractionControl;     ///< 0..1
  float slipLimit;           ///< skid sound / traction threshold
  float downforce;           ///< N per m/s
  CarDriveType drive;
  glm::vec3 centreOfMass;    ///< body frame, metres
  float spring;              ///< N/m per wheel
  float damper;              ///< N·s/m per wheel
  float suspensionDistance;  ///< metres of travel
};

/// The tuning of model `modelIndex` (0..4; clamped).
const CarTuning& carTuning(int modelIndex);
/// Speed (m/s) at which the cap holds a car with this tuning.
inline float cappedSpeed(const CarTuning& t) { return t.topSpeed / VehicleController::kMphCapFactor; }

}  // namespace bl
