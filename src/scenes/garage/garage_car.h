#pragma once
/// The garage's show cars: a race model's body and every attachment variant,
/// drawn from the meshes the race cars use, without physics or drivers, laid
/// out as garagelayout (garage/garage_car_dressing.h) says.
#include <string>

#include "cars/car_dressing.h"
#include "platform/core/object.h"

namespace bl {

/// Builds model `model` (0..4) under `parent`, named `ownershipKey`, dressed as
/// `dressing`. Its origin is on the ground between the axles, nose along +Z.
GameObject& buildGarageCar(GameObject& parent, int model, const std::string& ownershipKey,
                           const CarDressing& dressing);

}  // namespace bl
