/*
 * Ranks my car by counting the cars ahead of it, which needs no sorting.
 */
#include "race/place_ranking.h"

namespace bl {

int placeOfMyCar(const RaceStandings& standings) {
  const auto& me = standings[0];
  if (!me) return -1;
  int ahead = 0;
  for (size_t i = 1; i < standings.size(); ++i) {
    const auto& other = standings[i];
    if (!other) continue;
    // With my car on lap 1 at 20 m, rivals on lap 2 at 90 m, lap 1 at 15 m and lap 1 at 20 m give
    // 2.
    if (other->laps > me->laps || (other->laps == me->laps && other->distance < me->distance)) ++ahead;
  }
  return ahead;
}

std::optional<std::string> rankText(int placeIndex) {
  static const char* const kTexts[] = {"1st", "2st", "3st", "4st"};
  if (placeIndex < 0 || placeIndex > 3) return std::nullopt;
  return std::string(kTexts[placeIndex]);
}

}  // namespace bl
