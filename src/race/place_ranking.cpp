/*
 * Counts the cars ahead of slot 0 to get a zero-based place, and turns a place index into its
 * text, with rankText() letting only indices 0 to 3 through to placeName().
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
    // With equal laps, a car 40 m from the marker counts as ahead of mine at 55 m.
    if (other->laps > me->laps || (other->laps == me->laps && other->distance < me->distance)) ++ahead;
  }
  return ahead;
}

std::string placeName(int placeIndex) {
  const int n = placeIndex + 1;
  // 11th, 12th, 13th keep "th" whatever their last digit says.
  const bool teen = n % 100 >= 11 && n % 100 <= 13;
  const int last = n % 10;
  const char* suffix = teen ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

std::optional<std::string> rankText(int placeIndex) {
  if (placeIndex < 0 || placeIndex > 3) return std::nullopt;
  return placeName(placeIndex);
}

}  // namespace bl
