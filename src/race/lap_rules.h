#pragma once
/// The lap rule shared by the car-side and cube-side lap counters.
///
/// A lap counts only when a car enters the finish cube after more than 9 distinct
/// checkpoints since its last lap. "Distinct" is judged by a two-name memory: a
/// checkpoint equal to either of the last two names entered adds nothing, so a
/// car rocking over one cube, or shuttling between two, earns no counts.
#include <optional>
#include <string>
#include <string_view>

namespace bl {

inline constexpr std::string_view kCheckpointTag = "pointLap";
inline constexpr std::string_view kFinishCubeName = "LastCube";
inline constexpr std::string_view kMyCarTag = "MyCarTag";
inline constexpr std::string_view kEnemyCarTag = "Player";
/// Laps of a race; lap counters never pass this.
inline constexpr int kRaceLaps = 3;

/// The two-name memory of the checkpoints last entered (unset equals nothing).
struct CheckpointMemory {
  std::optional<std::string> last;     ///< the last cube entered
  std::optional<std::string> twoLast;  ///< the one before that
};

/// True when a finish-cube entry after `pointsPassed` checkpoints earns a lap.
inline bool lapEarned(int pointsPassed) { return pointsPassed > 9; }

/// Adds 1 to `pointsPassed` unless `name` is one of the two remembered names.
/// Returns true when it counted. Does not shift the memory.
bool countCheckpoint(int& pointsPassed, const std::optional<std::string>& last,
                     const std::optional<std::string>& twoLast, const std::string& name);

/// Shifts the memory: the old last name moves back, `name` becomes the last.
void rememberCheckpoint(std::optional<std::string>& last, std::optional<std::string>& twoLast,
                        const std::string& name);

}  // namespace bl
