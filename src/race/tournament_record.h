#pragma once
/// The tournament as the store keeps it: the places of each race run
/// (keys::TournamentPlacesByGround, one for each tournament position) and the
/// prize of the last one finished (keys::TournamentPrize). The race's scoring
/// writes them inside its result's transaction, so a resumed tournament still
/// has its earlier races and the last race's result comes with its prize or not
/// at all.
#include "race/tournament_rules.h"

namespace bl {

class Engine;

/// The races of the tournament under way (or just finished).
TournamentRaces storedTournament();

/// Stores the places of the race at tournament position 1..4; call it inside
/// the race result's open transaction. Position 1 forgets the later races of an
/// earlier tournament. Position 4 ends the tournament: its prize by my final
/// place is added to the money and kept under keys::TournamentPrize. Returns
/// that prize (0 before the last race, and for a position outside 1..4, which
/// stores nothing).
int storeTournamentRace(int position, const RacePlaces& places);

/// The places of the race that just ended: mine is `myPlace` (the finish
/// order's, 0..3), the rivals take the others in the order of the finish
/// table (finishers first, then by laps done); a rival with no lap yet comes last.
RacePlaces placesOfThisRace(Engine& engine, int myPlace);

}  // namespace bl
