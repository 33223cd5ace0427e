/*
 * Turns a finished race into places by driver number, keeps them as one packed integer for each
 * tournament position, and pays the prize after the fourth. placesOfThisRace makes the array that
 * storeTournamentRace saves, and storedTournament reads the saved races back for the standings.
 */
#include "race/tournament_record.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cars/racer_index.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "race/finish_standings.h"
#include "race/lap_rules.h"
#include "race/race_record.h"
#include "shared/store_keys.h"

namespace bl {

TournamentRaces storedTournament() {
  TournamentRaces races;
  for (int r = 0; r < kTournamentRaces; ++r)
    races[static_cast<size_t>(r)] = unpackPlaces(Prefs::getInt(keys::TournamentPlacesByGround[r]));
  return races;
}

int storeTournamentRace(int position, const RacePlaces& places) {
  if (position < 1 || position > kTournamentRaces) return 0;
  // A stored 0 unpacks to no race, so grounds 2 to 4 read as not run; slot 1 is overwritten just
  // below.
  if (position == 1)
    for (int r = 1; r < kTournamentRaces; ++r) Prefs::setInt(keys::TournamentPlacesByGround[r], 0);
  Prefs::setInt(keys::TournamentPlacesByGround[position - 1], packPlaces(places));
  if (position < kTournamentRaces) return 0;
  TournamentRaces races = storedTournament();
  races[static_cast<size_t>(position - 1)] = places;  // this race is in the open batch still
  const int finalPlace = myFinalPlace(races);
  const int prize = tournamentPrize(finalPlace);
  Prefs::setInt(keys::TournamentPrize, prize);
  Prefs::addInt(keys::TotalScore, prize);
  logInfo("tournament over: final place ", finalPlace, ", prize ", prize);
  return prize;
}

RacePlaces placesOfThisRace(Engine& engine, int myPlace) {
  // Which driver each car of the record is: the cars still in the scene say.
  std::vector<std::pair<std::string, int>> drivers;
  for (GameObject* car : engine.findAllWithTag(std::string(kEnemyCarTag)))
    drivers.emplace_back(car->name(), racerIndex(*car));
  std::vector<int> rivalsInOrder;
  if (!RaceRecord::races().empty())
    for (const Standing& s : standingsOf(RaceRecord::races().back(), kRaceLaps)) {
      if (s.mine) continue;
      auto it = std::find_if(drivers.begin(), drivers.end(), [&](const auto& d) { return d.first == s.name; });
      // Keeps a driver's first standing only and drops numbers outside 1..3, since these numbers
      // index places below.
      if (it != drivers.end() &&
          std::find(rivalsInOrder.begin(), rivalsInOrder.end(), it->second) == rivalsInOrder.end() &&
          it->second >= 1 && it->second < kTournamentDrivers)
        rivalsInOrder.push_back(it->second);
    }
  // Adds the missing rivals by number, so the list holds exactly three and every driver gets a
  // different place, as unpackPlaces demands.
  for (int d = 1; d < kTournamentDrivers; ++d)
    if (std::find(rivalsInOrder.begin(), rivalsInOrder.end(), d) == rivalsInOrder.end())
      rivalsInOrder.push_back(d);
  myPlace = std::clamp(myPlace, 0, kTournamentDrivers - 1);
  RacePlaces places{};
  places[0] = myPlace;
  int place = 0;
  for (int rival : rivalsInOrder) {
    // Steps over my place: with myPlace 1 and rivals 2, 1, 3 in order, rival 2 gets 0, rival 1
    // gets 2, rival 3 gets 3, so places is {1, 2, 0, 3}.
    if (place == myPlace) ++place;
    places[static_cast<size_t>(rival)] = place++;
  }
  return places;
}

}  // namespace bl
