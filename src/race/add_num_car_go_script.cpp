/*
 * Counts laps for one car from the checkpoint cubes it enters and stops an enemy car after its
 * last lap. Ordinary cubes feed the checkpoint count; the finish cube turns a sufficient count
 * into a lap, which goes to the race record and, if it is the last, to the ranking. For my car,
 * start() also tells BestLap the ground, before any lap is offered to it.
 */
#include "race/add_num_car_go_script.h"

#include "frontend/scene_index.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "race/best_lap.h"
#include "race/car_parts.h"
#include "race/lap_rules.h"
#include "race/race_record.h"
#include "race/ranking_new_script.h"

namespace bl {

void AddNumCarGoScript::start() {
  num_of_points_i_go = 0;
  lastPointName.reset();
  twoLastPointName.reset();
  numLap = 0;
  lapTimes_.clear();
  lapStart_.reset();
  if (gameObject().compareTag(kMyCarTag))
    BestLap::startRace(scene::groundNumberOf(gameObject().engine().activeSceneIndex()));
}

void AddNumCarGoScript::onTriggerEnter(const TriggerContact& contact) {
  GameObject* cube = contact.other;
  if (!cube || !cube->compareTag(kCheckpointTag)) return;
  const std::string name = cube->name();
  if (name == kFinishCubeName) {
    if (lapEarned(num_of_points_i_go)) {
      if (numLap <= 2) {
        // Raised before lapCompleted(), which compares numLap with numberOfLaps to recognise the
        // last lap.
        ++numLap;
        lapCompleted();
      }
      num_of_points_i_go = 0;
    } else if (numLap == 0 && num_of_points_i_go == 0) {
      // The crossing right after the release, from a grid behind the line: the
      // first lap is timed from here.
      lapStart_ = Time::time();
    }
  } else {
    countCheckpoint(num_of_points_i_go, lastPointName, twoLastPointName, name);
  }
  // Remembered after the count, so countCheckpoint() gets the names from before this cube.
  rememberCheckpoint(lastPointName, twoLastPointName, name);
  if (numLap >= numberOfLaps) finishRaceForThisEnemyCar();
}

void AddNumCarGoScript::lapCompleted() {
  double now = Time::time();
  lapTimes_.push_back(now);
  const bool lastLap = numLap >= numberOfLaps;
  RaceRecord::recordLap(gameObject(), now, lastLap);
  if (lastLap) RankingNewScript::carCompletedLastLap(gameObject());
  // A first lap with no earlier line crossing has no start time: it is recorded but not offered as
  // a best lap.
  if (gameObject().compareTag(kMyCarTag) && lapStart_) BestLap::offer(now - *lapStart_);
  lapStart_ = now;
}

void AddNumCarGoScript::finishRaceForThisEnemyCar() {
  GameObject& car = gameObject();
  if (!car.compareTag(kEnemyCarTag)) return;
  disableVehicleController(car);
  disableAiDriving(car);
  disableStuckDetection(car);
  setCarDrag(car, kFinishedCarDrag);
}

}  // namespace bl
