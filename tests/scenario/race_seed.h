#pragma once
#include <cstdint>

namespace bl::test {

/// The seed the scenario races share: on it bench/ground_races.py sees every
/// ground's race with no stuck or lost-car recovery of any car. A test takes
/// another only for what it shows.
inline constexpr uint64_t kRaceSeed = 36;

/// The seeds were picked on x86-64 races. Bullet's builds differ by
/// architecture, so on another the same seed is another race: what a test
/// shows of one seed's story (a rocket that homed, a car pinned that drove on,
/// a first lap) holds only where the seed was picked; the rules every race
/// keeps (laps, scores, limits) hold everywhere.
#if defined(__x86_64__)
inline constexpr bool kSeedStoriesHoldHere = true;
#else
inline constexpr bool kSeedStoriesHoldHere = false;
#endif

}  // namespace bl::test
