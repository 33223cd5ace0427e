#pragma once
/// The circle's constants, one home for the engine and the game alike. Each is
/// the nearest float (or double) to the exact value.
#include <numbers>

namespace bl {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;
inline constexpr float kHalfPi = 0.5f * kPi;
/// Rounded once from the exact ratio: 180.0f / kPi in float lands a step off.
inline constexpr float kDegreesPerRadian = static_cast<float>(180.0 / std::numbers::pi);
inline constexpr float kRadiansPerDegree = kPi / 180.0f;

inline constexpr double kPiDouble = std::numbers::pi;
inline constexpr double kTwoPiDouble = 2.0 * std::numbers::pi;
inline constexpr double kHalfPiDouble = 0.5 * std::numbers::pi;

}  // namespace bl
