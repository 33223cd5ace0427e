#pragma once
/// Places in a race from lap counts and distances to the rank marker.
///
/// Cars with more laps are ahead, cars with fewer laps behind; within the same
/// lap the car nearer to the marker is ahead, a tie counting for my car.
#include <array>
#include <optional>
#include <string>

namespace bl {

/// What the ranking knows of one car.
struct CarStanding {
  int laps = 0;           ///< laps completed
  float distance = 0.0f;  ///< metres to the rank marker, last measured
};

/// Slot 0 my car, slots 1..3 the enemy cars; an empty slot is a car not in the race.
using RaceStandings = std::array<std::optional<CarStanding>, 4>;

/// My car's place index (0 = first): the number of cars plainly ahead of it.
/// -1 when my car is not in the table.
int placeOfMyCar(const RaceStandings& standings);

/// The place as players read it: "1st", "2nd", "3rd", "4th" for place index
/// 0..3 (and "11th", "21st"... on).
std::string placeName(int placeIndex);

/// The position box's text: placeName() for place indices 0..3; nothing for
/// any other index.
std::optional<std::string> rankText(int placeIndex);

}  // namespace bl
