#pragma once
/// CalculateRankingScript: my car's live place and lap count, on the rank marker.
///
/// The marker is a trigger box stepping along `points`, one point ahead of the
/// leaders: a car in the highest lap count that enters it moves it on (then it
/// rests 0.5 s). Every physics step measures each car's distance to the marker;
/// 2 s later the place is shown: more laps ahead, fewer behind, and within a lap
/// the nearer car ahead, a tie counting for my car. When my car completes its
/// last lap it runs the end of the race (RaceRankingBehaviour).
#include <array>
#include <vector>

#include "race/place_ranking.h"
#include "race/race_ranking_behaviour.h"

namespace bl {

class CalculateRankingScript : public RaceRankingBehaviour {
 public:
  std::vector<Ref<GameObject>> points;  ///< the marker's points, in driving order; not empty
  Ref<GameObject> TheMarker;            ///< the rank marker (this behaviour's own object)

  /// Puts this class's class-wide fields back for a new race (its creation step
  /// calls it; resetRaceState() in race/race_state.h calls every owner's).
  static void resetForNewRace();
  static inline int MarkTracker = 0;  ///< index into `points` of the marker's point
  static inline int myCarRank = 0;    ///< last place index shown (0 = first)
  int myCarIndex = 0;                 ///< place index found by the last ranking step

  void onTriggerEnter(const TriggerContact& contact) override;

  /// The latest lap counts and distances (slot 0 my car, 1..3 car1..car3).
  const RaceStandings& standings() const { return standings_; }

 protected:
  void start() override;
  void fixedUpdate() override;

 private:
  Sequence setRanks();
  Sequence calculateRank();
  void readLaps();
  void measureDistances();

  float distMyCar = 0.0f;
  std::array<float, 4> distancesArray{10.002f, 20.3f, 20.33f, 33.5f};  ///< per car, latest
  int myCarLap = 0, Car1Lap = 0, Car2Lap = 0, Car3Lap = 0;
  int biggestLapNum = 0;
  RaceStandings standings_;
  double restUntil_ = -1.0;  // the marker ignores entries until this game time
};

}  // namespace bl
