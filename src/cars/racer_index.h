#pragma once
/// A car's index among the racers, for what one car owns per race (its stream
/// of random draws): 0 my car, 1 to 3 the enemy cars by their start places.
#include "platform/core/object.h"

namespace bl {

/// 0 for my car and for a car outside an enemy start place (a test's car).
int racerIndex(const GameObject& car);

}  // namespace bl
