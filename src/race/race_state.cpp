/*
 * Leaves each reset to the class that owns the state; for RankingNewScript this clears myCarRank
 * but not the cars a live ranking has already recorded.
 */
#include "race/race_state.h"

#include "cars/brake_touch.h"
#include "race/best_lap.h"
#include "race/calculate_ranking_script.h"
#include "race/lap_complete.h"
#include "race/lap_time_manager.h"
#include "race/my_car_score_script.h"
#include "race/ranking_new_script.h"

namespace bl {

void resetRaceState() {
  LapComplete::resetForNewRace();
  LapTimeManager::resetForNewRace();
  CalculateRankingScript::resetForNewRace();
  RankingNewScript::resetForNewRace();
  MyCarScoreScript::resetForNewRace();
  BestLap::startRace(0);
  BrakeTouch::resetForNewRace();
}

}  // namespace bl
