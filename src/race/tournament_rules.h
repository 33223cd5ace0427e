#pragma once
/// The tournament's reckoning: each of its four races gives every driver
/// points by place (10, 6, 3, 1), the points make the final standings, and my
/// final place pays a prize. Drivers are numbered as the race numbers its cars:
/// 0 me, 1 to 3 the rivals by their start places.
#include <array>
#include <optional>
#include <vector>

namespace bl {

inline constexpr int kTournamentDrivers = 4;
inline constexpr int kTournamentRaces = 4;

/// 10, 6, 3, 1 for place index 0..3; 0 for any other index.
int tournamentPoints(int placeIndex);
/// The money my final place index pays: 5000, 2500, 1000, 0 (a race earns
/// about 3000 to 5000, so winning the tournament is worth a good race more).
int tournamentPrize(int finalPlaceIndex);

/// One race: the place index (0..3) of each driver, by driver number.
using RacePlaces = std::array<int, kTournamentDrivers>;
/// The four races by ground number - 1; nothing for a race not run.
using TournamentRaces = std::array<std::optional<RacePlaces>, kTournamentRaces>;

/// The stored form: one digit a driver, me first, each the place number 1..4
/// (me 2nd, rival 1 first, rival 2 fourth, rival 3 third: 2143).
int packPlaces(const RacePlaces& places);
/// The places of a stored value; nothing for 0 or a value that is not one
/// place each for the four drivers.
std::optional<RacePlaces> unpackPlaces(int stored);

struct TournamentStanding {
  int driver = 0;
  int points = 0;
  int wins = 0;  ///< races won
};

/// Every driver, best first: more points, then more wins, then the better
/// place in the last race run, then the lower driver number.
std::vector<TournamentStanding> tournamentStandings(const TournamentRaces& races);
/// My final place index in those standings.
int myFinalPlace(const TournamentRaces& races);

}  // namespace bl
