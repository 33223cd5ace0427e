#pragma once
#include <cstdint>

namespace bl::test {

/// The seed the scenario races share: on it every scenario race shows what it
/// checks (every car armed, an enemy rocket homing, my car scoring), and
/// bench/ground_races.py sees one enemy set back on the road in two of the four
/// grounds' races and none of my car (no seed of 1..40 has a race on every
/// ground with none). A test takes another only for what it shows.
inline constexpr uint64_t kRaceSeed = 5;

}  // namespace bl::test
