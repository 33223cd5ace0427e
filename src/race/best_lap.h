#pragma once
/// The player's lap records: one for each ground (keys::BestLapTenthsByGround,
/// whole tenths of a second) and the best of all grounds, kept as it always was
/// in "MinSave" (int minutes), "SecSave" (int seconds) and keys::TenthsSave
/// (float, whole tenths). A lap counts in tenths rounded as every race time is
/// shown (race/race_time_text.h), so a record is beaten only by a lap that
/// reads faster.
#include <optional>

namespace bl {

struct BestLap {
  /// A race on ground number 1..4 begins (any other number keeps no ground record).
  static void startRace(int groundNumber);
  /// Offers a lap my car just completed; stores it as the ground's record when
  /// it beats it (or none is stored), and as the best of all grounds when it
  /// beats that, in one store transaction. Returns true when the ground's record fell.
  static bool offer(double lapSeconds);

  /// The record of ground number 1..4 in tenths, or nothing when none was set.
  static std::optional<long> groundRecordTenths(int groundNumber);
  /// The best of all grounds in tenths, or nothing when none was set.
  static std::optional<long> overallTenths();

  /// Ground number of the race under way or just run (0: none known).
  static inline int groundThisRace = 0;
  /// True when a lap of the current race set its ground's record.
  static inline bool setThisRace = false;
};

}  // namespace bl
