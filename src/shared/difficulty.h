#pragma once
/// How hard the rivals are: Easy, Normal (the default) or Hard, kept under
/// keys::Difficulty and chosen on the settings screen or for one run with
/// --difficulty. Everything a difficulty changes about the AI cars comes from
/// its one row of kDifficulties (difficulty.cpp): their pace, how far off
/// their aimed shots go and how long a car must sit in their sights before
/// they open fire.
#include <optional>
#include <span>
#include <string>

namespace bl {

/// Stored values: 0 (absent) reads as normal.
enum class Difficulty { easy = 1, normal = 2, hard = 3 };

struct DifficultyRow {
  Difficulty level;
  const char* name;   ///< "easy", "normal", "hard": the flag's and the report's word
  const char* label;  ///< what the settings screen's button shows
  /// Multiplies each ground's AI pace (corner and top speed of the AI drivers).
  float pace;
  /// How far an enemy's aimed shot (a burst's bullet, a homing rocket's
  /// point on its target) misses the spot it means: a normal spread, m.
  float aimErrorMetres;
  /// Seconds a car must stay in an enemy's sights before its gun opens fire.
  float reactionSeconds;
};

namespace difficulty {

/// The three rows, easiest first.
std::span<const DifficultyRow> rows();
const DifficultyRow& row(Difficulty d);

/// "easy", "normal", "hard" and back; nullopt for anything else.
std::optional<Difficulty> parse(const std::string& name);
const char* name(Difficulty d);

/// The stored choice (absent or out of range: normal).
Difficulty stored();
/// The choice this run races at: the stored one, unless a flag set another.
Difficulty current();
/// The row of current().
const DifficultyRow& currentRow();
/// Sets this run's difficulty without storing it (--difficulty).
void setCurrent(Difficulty d);
/// The settings screen's choice: stored, and raced at from the next race.
void choose(Difficulty d);
/// Forgets a run's override (tests).
void clearOverride();

}  // namespace difficulty
}  // namespace bl
