/*
 * Pure arithmetic for the points of a finished race and the next tournament ground; no state is
 * kept here, so storing the results is up to the caller.
 */
#include "race/score_rules.h"

#include <cmath>

namespace bl {

int rankScore(int placeIndex) {
  switch (placeIndex) {
    case 0: return 1500;
    case 1: return 1200;
    case 2: return 800;
    case 3: return 300;
    default: return 0;
  }
}

int timeScore(double raceSeconds) {
  constexpr double kLimitTenths = 3800.0;
  // A started tenth is dropped: 75.68 s gives 756 tenths and 3044 points.
  double tenths = std::trunc(raceSeconds * 10.0);
  if (!(tenths < kLimitTenths)) return 0;  // also catches NaN
  if (tenths < 0) tenths = 0;
  return static_cast<int>(kLimitTenths - tenths);
}

TournamentStep advanceTournament(int storedPosition) {
  if (storedPosition >= 4) return {1, 1, true};
  int next = storedPosition < 0 ? 1 : storedPosition + 1;
  return {next, -1, false};
}

}  // namespace bl
