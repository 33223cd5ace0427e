#pragma once
/// The garage's 3D stage: a studio floor with a lit turntable, the camera and
/// the sun, and the show cars, one per model, on the turntable (only `shownCar` active).
#include <array>
#include <string>

#include "cars/car_catalogue.h"
#include "cars/car_dressing.h"
#include "platform/core/object.h"

namespace bl {

struct GarageStage {
  GameObject* turntable = nullptr;  ///< turns (GarageTurntable)
  GameObject* cars = nullptr;       ///< the parent of the cars, in model order
};

/// Builds the stage; `ownershipKeys` name the cars, every car wears `dressing`.
GarageStage buildGarageStage(const std::array<std::string, kCarModelCount>& ownershipKeys, int shownCar,
                             const CarDressing& dressing);

}  // namespace bl
