/*
 * Holds the tournament's arithmetic without touching the store: points and prizes by place, the
 * packed form of a race, and the final order. myFinalPlace rests on tournamentStandings, so my
 * prize and the displayed table follow the same tie rules.
 */
#include "race/tournament_rules.h"

#include <algorithm>

namespace bl {

int tournamentPoints(int placeIndex) {
  constexpr int kPoints[] = {10, 6, 3, 1};
  return placeIndex >= 0 && placeIndex < 4 ? kPoints[placeIndex] : 0;
}

int tournamentPrize(int finalPlaceIndex) {
  constexpr int kPrizes[] = {5000, 2500, 1000, 0};
  return finalPlaceIndex >= 0 && finalPlaceIndex < 4 ? kPrizes[finalPlaceIndex] : 0;
}

int packPlaces(const RacePlaces& places) {
  int packed = 0;
  // Shifts one decimal digit in for each driver: {1, 0, 3, 2} grows as 2, 21, 214, 2143.
  for (int place : places) packed = packed * 10 + place + 1;
  return packed;
}

std::optional<RacePlaces> unpackPlaces(int stored) {
  // 1234 and 4321 are the smallest and largest orders of four different digits, so 0 and negative
  // values stop here.
  if (stored < 1234 || stored > 4321) return std::nullopt;
  RacePlaces places{};
  std::array<bool, kTournamentDrivers> taken{};
  // The last digit belongs to the last driver, so the digits come off from driver 3 down to 0.
  for (int driver = kTournamentDrivers - 1; driver >= 0; --driver) {
    const int place = stored % 10 - 1;
    stored /= 10;
    // Refuses digits outside 1..4 and repeated places: 2243 passes the range test but fails at its
    // second 2.
    if (place < 0 || place >= kTournamentDrivers || taken[static_cast<size_t>(place)]) return std::nullopt;
    taken[static_cast<size_t>(place)] = true;
    places[static_cast<size_t>(driver)] = place;
  }
  return places;
}

std::vector<TournamentStanding> tournamentStandings(const TournamentRaces& races) {
  std::vector<TournamentStanding> table(kTournamentDrivers);
  std::array<int, kTournamentDrivers> lastPlace{};
  // Starts one worse than any real place; each race run then overwrites it, leaving the latest.
  lastPlace.fill(kTournamentDrivers);
  for (int d = 0; d < kTournamentDrivers; ++d) table[static_cast<size_t>(d)].driver = d;
  for (const auto& race : races) {
    if (!race) continue;
    for (int d = 0; d < kTournamentDrivers; ++d) {
      const int place = (*race)[static_cast<size_t>(d)];
      table[static_cast<size_t>(d)].points += tournamentPoints(place);
      table[static_cast<size_t>(d)].wins += place == 0;
      lastPlace[static_cast<size_t>(d)] = place;
    }
  }
  std::sort(table.begin(), table.end(), [&](const TournamentStanding& a, const TournamentStanding& b) {
    if (a.points != b.points) return a.points > b.points;
    if (a.wins != b.wins) return a.wins > b.wins;
    const int la = lastPlace[static_cast<size_t>(a.driver)], lb = lastPlace[static_cast<size_t>(b.driver)];
    if (la != lb) return la < lb;
    // Driver numbers differ, so no two entries tie and the order is the same on every run.
    return a.driver < b.driver;
  });
  return table;
}

int myFinalPlace(const TournamentRaces& races) {
  const auto table = tournamentStandings(races);
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].driver == 0) return static_cast<int>(i);
  return kTournamentDrivers - 1;
}

}  // namespace bl
