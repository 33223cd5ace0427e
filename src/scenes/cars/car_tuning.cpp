#include "scenes/cars/car_tuning.h"

#include <algorithm>
#include <array>

#include "scenes/cars/car_shape.h"

namespace bl {

namespace {
// price, mass, torque, reverse, brake, top speed, steer, grip, fwd grip, helper,
// traction, slip limit, downforce, drive, centre of mass, spring, damper, travel
const std::array<CarTuning, kCarModelCount> kTuning = {{
    // Buggy: light and nimble, the slowest top end.
    {0, 1200.0f, 2600.0f, 700.0f, 2500.0f, 172.0f, 30.0f, 1.05f, 1.0f, 0.6f, 0.5f, 0.4f, 110.0f,
     CarDriveType::FourWheelDrive, {0.0f, 0.38f, 0.0f}, 30000.0f, 3600.0f, 0.24f},
    // LCoupe: quick and low, a little twitchy.
    {10000, 1300.0f, 2900.0f, 700.0f, 2800.0f, 176.0f, 27.0f, 1.1f, 1.0f, 0.62f, 0.5f, 0.4f, 120.0f,
     CarDriveType::FourWheelDrive, {0.0f, 0.32f, 0.0f}, 34000.0f, 4000.0f, 0.18f},
    // Pickup: heavy, high, shrugs off hits.
    {100000, 1650.0f, 3800.0f, 900.0f, 3500.0f, 190.0f, 26.0f, 1.1f, 1.05f, 0.62f, 0.5f, 0.4f, 140.0f,
     CarDriveType::FourWheelDrive, {0.0f, 0.45f, 0.0f}, 42000.0f, 5200.0f, 0.24f},
    // Minibus: the heaviest, tall but with a low-slung weight.
    {250000, 1800.0f, 4200.0f, 950.0f, 3800.0f, 192.0f, 25.0f, 1.15f, 1.05f, 0.64f, 0.5f, 0.4f, 150.0f,
     CarDriveType::FourWheelDrive, {0.0f, 0.42f, 0.0f}, 46000.0f, 5600.0f, 0.2f},
    // HCoupe: the fastest and grippiest.
    {500000, 1450.0f, 3600.0f, 800.0f, 3200.0f, 196.0f, 27.0f, 1.2f, 1.05f, 0.66f, 0.5f, 0.4f, 140.0f,
     CarDriveType::FourWheelDrive, {0.0f, 0.3f, 0.0f}, 38000.0f, 4500.0f, 0.17f},
}};
}  // namespace

const CarTuning& carTuning(int modelIndex) {
  return kTuning[static_cast<size_t>(std::clamp(modelIndex, 0, kCarModelCount - 1))];
}

}  // namespace bl
