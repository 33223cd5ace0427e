#pragma once
/// One nitro boost, the same for my car's button and an enemy's automatic
/// boosts: a push of 1,000,000 N along the car's forward direction for one
/// physics step, and the car's speed cap raised by the speed that push gives
/// (force x step / mass, about 8 to 11 m/s for today's cars), settling back
/// over kNitroCapSettleSeconds. Without the raised cap the cap, which every car
/// drives at, would take the boost back at the next step.
#include "platform/core/object.h"

namespace bl {

/// Forward push of one boost, N (continuous-force mode, one physics step).
inline constexpr float kNitroBoostForce = 1000000.0f;
/// Seconds over which the raised cap settles back to normal.
inline constexpr float kNitroCapSettleSeconds = 2.5f;

/// Boosts `car` (its rigid body, and its vehicle controller's cap if it has one).
/// False when the car has no rigid body.
bool applyNitroBoost(GameObject& car);

}  // namespace bl
