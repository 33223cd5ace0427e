#pragma once
/// RaceRecord: what the run report's "race" section tells about each race of
/// the run: every car's lap completion times, the order in which the cars
/// completed their last lap, my car's final place index and when the finish
/// screen came.
///
/// A race is one visit of a ground scene: the first record made after a scene
/// change begins a new race. Section schema:
///   race { races: [ {cars: [{name, tag, lapTimes: [game s]}], finishOrder: [name],
///                    myCarPlace: int|null, finishScreenTime: game s|null,
///                    startTime: game s|null} ],
///          racesDropped: count of races before those in `races`,
///          ...the members of the last race repeated at the top level }
/// `races` holds the last RunReport::kRacesKept races of the run.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bl {

class GameObject;

struct RaceRecord {
  struct CarLaps {
    std::string name;
    std::string tag;
    std::vector<double> lapTimes;  ///< game time of each completed lap
  };
  std::vector<CarLaps> cars;
  std::vector<std::string> finishOrder;  ///< car names, by last lap completed
  std::optional<int> myCarPlace;         ///< 0 = first
  std::optional<double> finishScreenTime;
  std::optional<double> startTime;  ///< game time of the cars' release

  /// A car completed a lap at game time `time`; `lastLap` when it was the race's last.
  static void recordLap(const GameObject& car, double time, bool lastLap);
  /// The cars were released at game time `time` (race times count from here).
  static void recordStart(double time);
  /// My car's place index, decided at its finish.
  static void recordMyPlace(int placeIndex);
  /// The finish screen was loaded at game time `time` (belongs to the race before it).
  static void recordFinishScreen(double time);
  /// The races of the run so far (the last RunReport::kRacesKept of them).
  static const std::vector<RaceRecord>& races();
  /// The "race" report section.
  static nlohmann::json toJson();
  /// Forgets every race (tests).
  static void reset();
};

}  // namespace bl
