#pragma once
/// RankingNewScript: my car's place by finish order, on a trigger just past the
/// finish cube (so a car's lap is counted before it enters).
///
/// Each car that passes with its last lap done is recorded once, by the car; my
/// car's place is the number of enemy cars recorded before it, decided once at
/// its finish, and kept in `myCarRank` for the scoring. My car's finish then runs
/// the end of the race (RaceRankingBehaviour), unless the distance ranking of the
/// same race already did.
#include <optional>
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

  /// Tags of the recorded cars, in passing order.
  const std::vector<std::string>& carEndGame() const { return carEndGame_; }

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

  /// When my car's last lap was counted this race, if it was.
  static std::optional<double> myLastLapTime();
  std::vector<std::string> carEndGame_;
  std::vector<Ref<GameObject>> finishedCars_;    // same order as carEndGame_
  std::vector<double> finishTimes_;              // game time of each entry, same order
  static inline Ref<RankingNewScript> current_;  // the ranking of the loaded race
};

}  // namespace bl
