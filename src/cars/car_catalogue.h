#pragma once
/// The car catalogue: the car models by model index (0 Buggy, 1 LCoupe,
/// 2 Pickup, 3 Minibus, 4 HCoupe), each with its name, its ownership key in the
/// store, its garage price and how it drives. It is the one list of cars: the
/// race car templates, the enemy bodies, the enemies' random models and the
/// garage all read it by index, and every per-model table (shapes, body meshes)
/// is made with perCarModel, so a model missing from one does not compile.
///
/// The dearer the car the faster or tougher it is, but the gaps are small enough
/// that every model can win a race.
#include <array>
#include <cstddef>
#include <glm/glm.hpp>

#include "cars/vehicle_controller.h"

namespace bl {

/// Number of car models: the rows of the catalogue.
inline constexpr int kCarModelCount = 5;

/// A table with one entry per car model, in model-index order. A list with an
/// entry missing or too many fails to compile, where a std::array would fill
/// the gap with a blank entry.
template <class T, std::size_t N>
constexpr std::array<T, kCarModelCount> perCarModel(T (&&byModel)[N]) {
  static_assert(N == kCarModelCount, "one entry per car model of the catalogue");
  return std::to_array(std::move(byModel));
}

struct CarTuning {
  float mass;             ///< kg
  float torque;           ///< m_FullTorqueOverAllWheels, N·m
  float reverseTorque;    ///< N·m per wheel at full reverse
  float brakeTorque;      ///< N·m per wheel at full foot brake
  float topSpeed;         ///< m_Topspeed in MPH mode (caps at topSpeed / 6.236936 m/s)
  float maxSteerAngle;    ///< degrees
  float grip;             ///< sideways tyre stiffness
  float forwardGrip;      ///< forward tyre stiffness
  float steerHelper;      ///< 0..1
  float tractionControl;  ///< 0..1
  float slipLimit;        ///< skid sound / traction threshold
  float downforce;        ///< N per m/s
  CarDriveType drive;
  glm::vec3 centreOfMass;    ///< body frame, metres
  float spring;              ///< N/m per wheel
  float damper;              ///< N·s/m per wheel
  float suspensionDistance;  ///< metres of travel
};

struct CarModel {
  const char* name;          ///< "Buggy": the race cars are "MyCar_Buggy", "EnemyCar_Buggy"
  const char* ownershipKey;  ///< "Buggy_v1": stored 1 once bought (model 0 is always owned)
  int price;                 ///< garage price in income
  CarTuning tuning;
};

/// `modelIndex` held to 0..kCarModelCount-1.
int clampCarModel(int modelIndex);
/// The model at `modelIndex` (clamped).
const CarModel& carModel(int modelIndex);
/// The tuning of model `modelIndex` (clamped).
const CarTuning& carTuning(int modelIndex);
/// Speed (m/s) at which the cap holds a car with this tuning.
inline float cappedSpeed(const CarTuning& t) { return t.topSpeed / VehicleController::kMphCapFactor; }

}  // namespace bl
