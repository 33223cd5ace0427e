#pragma once
/// LapComplete: my car's lap count on the race screen, and the stop of all four
/// cars' vehicle controllers once my car has completed its last lap.
///
/// The cube-side lap counters write its statics; its creation step puts them back
/// to their start values for each race, so its object must become active only
/// after all four car bodies exist (at the release).
#include <optional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"

namespace bl {

class LapComplete : public Behaviour {
 public:
  Ref<GameObject> LapNumberBox;                 ///< lap label
  Ref<GameObject> RaceFinish;                   ///< set in the scene; not used
  Ref<GameObject> CarsBodiesChangeObject;       ///< carries my car's body builder
  Ref<GameObject> CarsBodiesEnemyPlaceObject_1;  ///< the three enemy places
  Ref<GameObject> CarsBodiesEnemyPlaceObject_2;
  Ref<GameObject> CarsBodiesEnemyPlaceObject_3;

  /// Puts this class's class-wide fields back for a new race (its creation step
  /// calls it; resetRaceState() in race/race_state.h calls every owner's).
  static void resetForNewRace();
  static inline int LapNumber = 0;                            ///< laps of my car completed
  static inline int num_of_points_i_go = 0;                   ///< checkpoints my car passed since its last lap
  static inline std::optional<std::string> lastPointName;     ///< last cube my car entered
  static inline std::optional<std::string> twoLastPointName;  ///< the one before

  /// Switches off the vehicle controllers of the four cars (missing bodies skipped).
  void RaceFinishRun();
  /// Kept for the scenes that bind it; it has nothing to do.
  void showMenuToGoNextLevel() {}

 protected:
  void start() override;
  void update() override;

 private:
  bool isPlaying = true;
  Ref<GameObject> myCar, car_enemy1, car_enemy2, car_enemy3;
};

}  // namespace bl
