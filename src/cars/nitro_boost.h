#pragma once
/// One nitro boost, the same for my car's button and an enemy's automatic
/// boosts: a push of 1,000,000 N along the car's forward direction for one
/// physics step, and the car's speed cap raised for a while so the push is not
/// taken back at the next step (every car drives at its cap). The cap rises by
/// the speed the push gives (force x step / mass: 11 to 17 m/s for today's
/// cars) but at most kNitroCapRise, and settles back over
/// kNitroCapSettleSeconds: a boost at race speed carries a car about 6 m
/// further, without flinging it off the road in the next curve.
#include "platform/core/object.h"

namespace bl {

/// Forward push of one boost, N (continuous-force mode, one physics step).
inline constexpr float kNitroBoostForce = 1000000.0f;
/// Most a boost raises the cap by, m/s (about a fifth of a car's cap).
inline constexpr float kNitroCapRise = 6.0f;
/// Seconds over which the raised cap settles back to normal.
inline constexpr float kNitroCapSettleSeconds = 2.0f;

/// Boosts `car` (its rigid body, and its vehicle controller's cap if it has one).
/// False when the car has no rigid body.
bool applyNitroBoost(GameObject& car);

}  // namespace bl
