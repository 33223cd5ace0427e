#pragma once
/// The gate triggers' test for my car: the object two levels above the entering
/// collider (its parent's parent) is tagged "MyCarTag". A collider with fewer
/// than two levels above it is not my car.
#include "platform/core/behaviour.h"

namespace bl {

/// True when the contact's collider object sits two levels below my car's body.
bool myCarPassesGate(const TriggerContact& contact);

}  // namespace bl
