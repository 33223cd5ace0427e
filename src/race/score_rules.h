#pragma once
/// The three scores a race earns and the tournament bookkeeping at its finish.
#include <cstdint>

namespace bl {

/// 1500, 1200, 800, 300 for place indices 0..3; 0 for any other index.
int rankScore(int placeIndex);

/// 3800 minus the race time in whole tenths of a second (cut toward zero), never
/// below 0: 3800 tenths are 6 min 20 s.
int timeScore(double raceSeconds);

/// The scores of one finished race.
struct RaceScores {
  int fight = 0;  ///< points for hits during the race
  int rank = 0;
  int time = 0;
  int total() const { return fight + rank + time; }
};

/// Where the tournament stands after a finish.
struct TournamentStep {
  int nextPosition = 1;     ///< ground number 1..4 to play next
  int tournamentDone = -1;  ///< 1 when the finished race was the fourth ground, else -1
  bool tournamentOver = false;
};

/// The step from the stored position (0 when never set): 4 or more starts over at
/// 1 with the tournament done; anything below moves on by one.
TournamentStep advanceTournament(int storedPosition);

}  // namespace bl
