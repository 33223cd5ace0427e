#pragma once
#include <cstdint>

namespace bl::test {

/// The seed the scenario races share: on it bench/ground_races.py sees every
/// ground's race with no stuck or lost-car recovery of any car. A test takes
/// another only for what it shows.
inline constexpr uint64_t kRaceSeed = 36;

}  // namespace bl::test
