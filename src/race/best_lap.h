#pragma once
/// The player's best lap, kept in the store as "MinSave" (int minutes),
/// "SecSave" (int seconds) and keys::TenthsSave (float, whole tenths of a second).
/// All three at 0 means no best lap has been set yet.
#include <optional>

namespace bl {

/// A lap time split the way the store and the finish screen keep it.
struct LapTime {
  int minutes = 0;
  int seconds = 0;  ///< 0..59
  int tenths = 0;   ///< 0..9, cut (not rounded) so a shown best is never better than driven
  double totalSeconds() const { return minutes * 60.0 + seconds + tenths / 10.0; }
};

struct BestLap {
  /// Splits a lap time in seconds (negative counts as 0).
  static LapTime split(double lapSeconds);
  /// The stored best lap, or nothing when none was set.
  static std::optional<LapTime> stored();
  /// Offers a lap my car just completed; stores it when it beats the stored best
  /// (or none is stored) and marks this race as having set it. Returns true then.
  static bool offer(double lapSeconds);
  /// True when a lap of the current race set the stored best.
  static inline bool setThisRace = false;
};

}  // namespace bl
