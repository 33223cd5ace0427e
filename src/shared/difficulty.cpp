#include "shared/difficulty.h"

#include <array>

#include "platform/store/prefs.h"
#include "shared/store_keys.h"

namespace bl::difficulty {

namespace {

// Tuned with bench/ground_races.py --difficulties (40 seeds a ground, the
// Buggy on autopilot): Easy wins at least half the races on every ground,
// Normal a fifth to a half, Hard at most a fifth. Figures: bench/MEASUREMENTS.md.
constexpr std::array<DifficultyRow, 3> kDifficulties = {{
    {.level = Difficulty::easy,
     .name = "easy",
     .label = "Easy",
     .pace = 0.9f,
     .aimErrorMetres = 3.0f,
     .reactionSeconds = 0.8f},
    {.level = Difficulty::normal,
     .name = "normal",
     .label = "Normal",
     .pace = 1.0f,
     .aimErrorMetres = 2.0f,
     .reactionSeconds = 0.4f},
    {.level = Difficulty::hard,
     .name = "hard",
     .label = "Hard",
     .pace = 1.15f,
     .aimErrorMetres = 1.0f,
     .reactionSeconds = 0.15f},
}};

std::optional<Difficulty> chosenThisRun;

}  // namespace

std::span<const DifficultyRow> rows() { return kDifficulties; }

const DifficultyRow& row(Difficulty d) {
  for (const DifficultyRow& r : kDifficulties)
    if (r.level == d) return r;
  return kDifficulties[1];
}

std::optional<Difficulty> parse(const std::string& n) {
  for (const DifficultyRow& r : kDifficulties)
    if (n == r.name) return r.level;
  return std::nullopt;
}

const char* name(Difficulty d) { return row(d).name; }

Difficulty stored() {
  const int v = Prefs::getInt(keys::Difficulty);
  for (const DifficultyRow& r : kDifficulties)
    if (v == static_cast<int>(r.level)) return r.level;
  return Difficulty::normal;
}

Difficulty current() { return chosenThisRun ? *chosenThisRun : stored(); }
const DifficultyRow& currentRow() { return row(current()); }
void setCurrent(Difficulty d) { chosenThisRun = d; }

void choose(Difficulty d) {
  Prefs::setInt(keys::Difficulty, static_cast<int>(d));
  chosenThisRun.reset();
}

void clearOverride() { chosenThisRun.reset(); }

}  // namespace bl::difficulty
