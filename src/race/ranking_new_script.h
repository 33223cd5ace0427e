#pragma once
/// RankingNewScript: my car's place by finish order, on a trigger just past the
/// finish cube (so a car's lap is counted before it enters).
///
/// Each car is recorded once, when its lap counter counts its last lap on the
/// finish cube: the order in which the cars crossed the line, which is also the
/// order the finish screen's table shows. (Recording at the trigger instead
/// missed cars that stopped between the line and the trigger, and let a car
/// overtake there.) My car's place is the number of enemy cars recorded before
/// it, decided once when my car enters the trigger with its last lap done, and
/// kept in `myCarRank` for the scoring. My car's finish then runs the end of the
/// race (RaceRankingBehaviour), unless the distance ranking of the same race
/// already did.
#include <string>
#include <vector>

#include "race/race_ranking_behaviour.h"

namespace bl {

class Engine;

class RankingNewScript : public RaceRankingBehaviour {
 public:
  /// My car's place index (0 = first) at its finish; keeps the last race's value
  /// until set. Read by the scoring.
  /// Puts this class's class-wide fields back for a new race (its creation step
  /// calls it; resetRaceState() in race/race_state.h calls every owner's).
  static void resetForNewRace();
  static inline int myCarRank = 0;
  int lapNum = 0;  ///< declared for the scenes; not used

  void onTriggerEnter(const TriggerContact& contact) override;

  /// Tags of the recorded cars, in the order their last laps were counted.
  const std::vector<std::string>& carEndGame() const { return carEndGame_; }

  /// A car's lap counter counted its last lap: records it with the ranking of
  /// the race it belongs to (once; a car of another engine or race is ignored).
  static void carCompletedLastLap(GameObject& car);

  /// True when the ranking of the scene now loaded has decided my car's place.
  static bool placeDecidedThisRace();
  /// When the scene's finish-order ranking has not seen my car finish yet (it
  /// stopped short of the trigger), decides my place now from the cars recorded.
  static void settlePendingPlace(Engine& engine);

 protected:
  void start() override;

 private:
  bool recorded(const GameObject& car) const;
  void decideMyPlace();

  std::vector<std::string> carEndGame_;
  std::vector<Ref<GameObject>> finishedCars_;    // same order as carEndGame_
  static inline Ref<RankingNewScript> current_;  // the ranking of the loaded race
};

}  // namespace bl
